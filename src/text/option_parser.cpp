#include <cstddef>

#include "morvex.h"
#include "strings/mbstring.h"

namespace {

enum class ValueKind { None, Mandatory, Optional };

bool IsQuote(char byte)
{
    return byte == '"' || byte == '\'';
}

// Only the first occurrence of a letter in the option specification counts, and
// only the one or two bytes behind it say whether it takes a value.
ValueKind ValueKindOf(const char *optionSpec, char letter)
{
    const char *found = strings::_mbschr(optionSpec, strings::SignExtended(letter));
    if (found == nullptr || found[1] != ':')
        return ValueKind::None;
    return found[2] == ':' ? ValueKind::Optional : ValueKind::Mandatory;
}

// The line is read at `read` and what is kept is written at `kept`, from
// the start of the same buffer; kept never passes read, so the rewrite
// needs no room beyond the line and a value handed to the callback lies in
// bytes the rewrite has not reached yet.
struct Scan {
    char *line;
    std::size_t read;
    std::size_t kept;
    bool inGroup;
    bool ended;
};

void Keep(Scan &scan)
{
    scan.line[scan.kept++] = scan.line[scan.read++];
}

void KeepBlanks(Scan &scan)
{
    while (strings::IsBlankByte(scan.line[scan.read]))
        Keep(scan);
}

void KeepQuotedString(Scan &scan)
{
    char quote = scan.line[scan.read];
    Keep(scan);
    while (scan.line[scan.read] != '\0' && scan.line[scan.read] != quote)
        Keep(scan);
    if (scan.line[scan.read] == quote)
        Keep(scan);
}

void KeepPlainWord(Scan &scan)
{
    char byte;
    while ((byte = scan.line[scan.read]) != '\0' && !strings::IsBlankByte(byte) && !IsQuote(byte))
        Keep(scan);
}

// Reads the value of the letter just passed, terminates it in place and
// moves the scan behind it; NULL when there is none (an empty value too).
char *ReadValue(Scan &scan, ValueKind kind)
{
    char *line = scan.line;
    std::size_t at = scan.read;
    if (line[at] == '/')
        return nullptr;
    if (line[at] == '\0') {
        scan.ended = true;
        return nullptr;
    }
    while (strings::IsBlankByte(line[at]))
        ++at;
    if (kind == ValueKind::Optional && line[at] == '/') {
        scan.read = at;
        return nullptr;
    }
    char *value;
    if (IsQuote(line[at])) {
        char quote = line[at++];
        value = line + at;
        while (line[at] != '\0' && line[at] != quote)
            ++at;
    } else {
        value = line + at;
        while (line[at] != '\0' && !strings::IsBlankByte(line[at]))
            ++at;
    }
    if (line[at] == '\0') {
        scan.ended = true;
    } else {
        line[at] = '\0';
        scan.read = at + 1;
    }
    return *value != '\0' ? value : nullptr;
}

// Drops one space at each end of the kept text, as the last step of a
// parse that ran through.
void TrimOneSpaceAtEachEnd(char *line, std::size_t kept)
{
    if (kept > 0 && line[kept - 1] == ' ')
        --kept;
    line[kept] = '\0';
    if (line[0] == ' ')
        for (std::size_t i = 0; i < kept; ++i)
            line[i] = line[i + 1];
}

}  // namespace

extern "C" UTL_HRESULT UTL_CALL UtlParseOptions(char *commandLine, const char *optionSpec,
                                                OptionCallback callback, unsigned int userValue)
{
    if (callback == nullptr || commandLine == nullptr || optionSpec == nullptr)
        return UTL_E_POINTER;
    if (commandLine[0] == '\0')
        return UTL_S_OK;
    Scan scan{commandLine, 0, 0, false, false};
    while (!scan.ended) {
        char byte = commandLine[scan.read];
        if (byte == '\0')
            break;
        if (strings::IsBlankByte(byte)) {
            KeepBlanks(scan);
            scan.inGroup = false;
            continue;
        }
        if (!scan.inGroup) {
            if (IsQuote(byte)) {
                KeepQuotedString(scan);
                continue;
            }
            if (byte != '/') {
                KeepPlainWord(scan);
                continue;
            }
            // Whatever follows the '/' is a letter, a blank or a quote too.
            if (commandLine[++scan.read] == '\0')
                break;
            scan.inGroup = true;
        }
        char letter = commandLine[scan.read++];
        if (letter == ':')
            continue;
        ValueKind kind = ValueKindOf(optionSpec, letter);
        char *value = nullptr;
        if (kind != ValueKind::None) {
            value = ReadValue(scan, kind);
            scan.inGroup = false;
            if (value == nullptr && kind == ValueKind::Mandatory) {
                commandLine[scan.kept] = '\0';
                return UTL_E_OPTION_VALUE_MISSING;
            }
        }
        if (callback(letter, value, userValue) == 0)
            return UTL_E_OPTION_REJECTED;
    }
    TrimOneSpaceAtEachEnd(commandLine, scan.kept);
    return UTL_S_OK;
}
