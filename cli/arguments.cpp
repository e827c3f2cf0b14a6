// GNU option handling and the option list of --help, written out so that
// both builds behave alike: the runtimes' getopt_long differ (glibc reads
// POSIXLY_CORRECT, MinGW's words its messages its own way), and neither
// takes -1 for the operand that a negative number is.
#include <cstdio>
#include <cstring>

#include "cli.h"

namespace cli {

namespace {

const Option kHelpOption = {'h', "help", nullptr, "print this help and exit"};
const Option kVersionOption = {'\0', "version", nullptr, "print the version and exit"};

// The command's own options, then those of every command; nullptr past the end.
const Option *NthOption(const Command &command, int n)
{
    int own = 0;
    while (command.options != nullptr && command.options[own].name != nullptr)
        ++own;
    if (n < own)
        return &command.options[n];
    if (n == own)
        return &kHelpOption;
    if (n == own + 1)
        return &kVersionOption;
    return nullptr;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsOptionWord(const char *word)
{
    return word[0] == '-' && (word[1] == '-' || IsLetter(word[1]));
}

const Option *FindShort(const Command &command, char letter)
{
    for (int n = 0; const Option *option = NthOption(command, n); ++n)
        if (option->letter != '\0' && option->letter == letter)
            return option;
    return nullptr;
}

// The option spelled as the length bytes of name, else the one option whose
// name starts so; *ambiguous when several start so.
const Option *FindLong(const Command &command, const char *name, std::size_t length,
                       bool *ambiguous)
{
    const Option *found = nullptr;
    *ambiguous = false;
    for (int n = 0; const Option *option = NthOption(command, n); ++n) {
        if (std::strncmp(option->name, name, length) != 0)
            continue;
        if (option->name[length] == '\0') {
            *ambiguous = false;
            return option;
        }
        if (found != nullptr)
            *ambiguous = true;
        found = option;
    }
    return *ambiguous ? nullptr : found;
}

bool IsBuiltIn(const Option *option, Request *request)
{
    if (option == &kHelpOption)
        *request = Request::kHelp;
    else if (option == &kVersionOption)
        *request = Request::kVersion;
    else
        return false;
    return true;
}

// Notes the option as given, with its value: the attached one (after '='
// or the letter), else the next word, which *next then passes. False when
// a value is due and no word is left.
bool Record(const Option &option, const char *attached, int count, char **words, int *next,
            OptionValues *values)
{
    const char *value = "";
    if (option.value != nullptr && attached != nullptr)
        value = attached;
    else if (option.value != nullptr && *next < count)
        value = words[(*next)++];
    else if (option.value != nullptr)
        return false;
    values->of[(unsigned char)option.letter] = value;
    return true;
}

// --name, --name=value or --name value; *next is the index of the word
// after the ones it used.
Request TakeLong(const Command &command, int count, char **words, int *next, OptionValues *values)
{
    const char *word = words[*next - 1];
    const char *name = word + 2;
    const char *equals = std::strchr(name, '=');
    std::size_t length = equals != nullptr ? std::size_t(equals - name) : std::strlen(name);
    bool ambiguous = false;
    const Option *option = FindLong(command, name, length, &ambiguous);
    if (ambiguous && length > 0) {
        UsageError(command, "option '--%.*s' is ambiguous", int(length), name);
        return Request::kUsageError;
    }
    if (option == nullptr || length == 0) {
        UsageError(command, "unrecognized option '--%.*s'", int(length), name);
        return Request::kUsageError;
    }
    if (option->value == nullptr && equals != nullptr) {
        UsageError(command, "option '--%s' doesn't allow an argument", option->name);
        return Request::kUsageError;
    }
    Request request = Request::kRun;
    if (IsBuiltIn(option, &request))
        return request;
    if (!Record(*option, equals != nullptr ? equals + 1 : nullptr, count, words, next, values)) {
        UsageError(command, "option '--%s' requires an argument", option->name);
        return Request::kUsageError;
    }
    return Request::kRun;
}

// -x, -xy (two flags), -vVALUE or -v VALUE.
Request TakeShort(const Command &command, int count, char **words, int *next, OptionValues *values)
{
    for (const char *letter = words[*next - 1] + 1; *letter != '\0'; ++letter) {
        const Option *option = FindShort(command, *letter);
        if (option == nullptr) {
            UsageError(command, "invalid option -- '%c'", *letter);
            return Request::kUsageError;
        }
        Request request = Request::kRun;
        if (IsBuiltIn(option, &request))
            return request;
        const char *attached = option->value != nullptr && letter[1] != '\0' ? letter + 1 : nullptr;
        if (!Record(*option, attached, count, words, next, values)) {
            UsageError(command, "option requires an argument -- '%c'", *letter);
            return Request::kUsageError;
        }
        if (option->value != nullptr)
            break;
    }
    return Request::kRun;
}

}  // namespace

Request SortArguments(const Command &command, bool stopAtOperand, int *count, char **words,
                      OptionValues *values)
{
    int operands = 0;
    int next = 0;
    while (next < *count) {
        char *word = words[next++];
        bool ends = std::strcmp(word, "--") == 0;
        if (ends || (stopAtOperand && !IsOptionWord(word))) {
            if (!ends)
                --next;
            while (next < *count)
                words[operands++] = words[next++];
            break;
        }
        if (!IsOptionWord(word)) {
            words[operands++] = word;
            continue;
        }
        Request request = word[1] == '-' ? TakeLong(command, *count, words, &next, values)
                                         : TakeShort(command, *count, words, &next, values);
        if (request != Request::kRun)
            return request;
    }
    *count = operands;
    return Request::kRun;
}

void PrintHelp(const Command &command)
{
    PrintText(command.help);
    PrintText("\nOptions:\n");
    for (int n = 0; const Option *option = NthOption(command, n); ++n) {
        char form[48];
        int width = std::snprintf(form, sizeof form, "%c%c%c --%s%s%s",
                                  option->letter != '\0' ? '-' : ' ',
                                  option->letter != '\0' ? option->letter : ' ',
                                  option->letter != '\0' ? ',' : ' ', option->name,
                                  option->value != nullptr ? "=" : "",
                                  option->value != nullptr ? option->value : "");
        Print("  %s%*s %s\n", form, width < 22 ? 22 - width : 0, "", option->description);
    }
}

}  // namespace cli
