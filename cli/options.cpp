// morvex options LINE SPEC: the option parser, one callback a line.
#include <cstdio>
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// The letters that --reject names; the callback's user value cannot carry a
// pointer on a 64-bit build.
const char *rejected = "";

int UTL_CALL PrintOption(char letter, char *value, unsigned int)
{
    if (value == nullptr)
        Print("'%c': NULL\n", letter);
    else
        Print("'%c': '%s'\n", letter, value);
    return std::strchr(rejected, letter) == nullptr;
}

const Option kOptions[] = {
    {'r', "reject", "LETTERS", "refuse these option letters: the parse stops"},
    {},
};

int Run(const Command &self, int argc, char **argv, const OptionValues &options)
{
    if (options.Given('r'))
        rejected = options.of['r'];
    if (argc != 2)
        return UsageError(self, "LINE and SPEC expected");
    // The parser rewrites the line in place; work on a copy of the argument.
    static char line[32768];
    if (std::strlen(argv[0]) >= sizeof line)
        return UsageError(self, "line of more than %u bytes", unsigned(sizeof line - 1));
    std::strcpy(line, argv[0]);
    UTL_HRESULT status = UtlParseOptions(line, argv[1], PrintOption, 0);
    if (status == UTL_E_OPTION_REJECTED)
        return Failure(self, "an option was rejected; the line is left unfinished");
    Print("kept: '%s'\n", line);
    if (status == UTL_E_OPTION_VALUE_MISSING)
        return Failure(self, "an option that takes a value has none");
    if (status != UTL_S_OK)
        return Failure(self, "the parser failed with status 0x%08lX", (unsigned long)status);
    return kOk;
}

}  // namespace

const Command kOptionsCommand = {
    "options",
    "parse a /-style option line against an option specification",
    "Usage: morvex options [OPTION]... LINE SPEC\n"
    "\n"
    "Parses LINE (such as \"/ab /o value file.txt\") with SPEC (such as \"abo:\": a\n"
    "letter alone is a flag, with ':' it takes a value, with '::' an optional\n"
    "value). Prints one line for each option letter met, 'x': 'value' or\n"
    "'x': NULL, then kept: 'TEXT' with what remains of the line. With --reject,\n"
    "the letters in LETTERS are refused, which stops the parse (exit status 1).\n"
    "A missing mandatory value also gives exit status 1.\n",
    kOptions,
    Run,
};

}  // namespace cli
