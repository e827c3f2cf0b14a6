// morvex crc --check: the lists that crc prints, read back and verified.
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli.h"

namespace cli {

namespace {

// One line without its LF, and without the CR that a list written on
// Windows ends its lines with; false at the end of the file.
bool ReadLine(std::FILE *in, std::string *line)
{
    line->clear();
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n')
        line->push_back(char(c));
    if (c == EOF && (line->empty() || std::ferror(in)))
        return false;
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

// Takes either letter case, though crc itself prints lower case; -1 marks a character that is no
// hex digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "XXXX  NAME", or "\XXXX  NAME" with NAME escaped. A NUL would cut the
// name short and check another file.
bool ParseChecksumLine(const std::string &line, unsigned short *checksum, std::string *name)
{
    bool escaped = !line.empty() && line[0] == '\\';
    std::size_t at = escaped ? 1 : 0;
    // Seven is four digits, two spaces and at least one character of name; this test also keeps
    // the indexing below within the line.
    if (line.size() < at + 7 || line.find('\0') != std::string::npos)
        return false;
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        int digit = HexDigit(line[i]);
        if (digit < 0)
            return false;
        // Four digits cannot exceed 0xFFFF, so the later cast loses nothing. "00ff" goes 0, 0, 15,
        // 255.
        value = value * 16 + unsigned(digit);
    }
    if (line[at + 4] != ' ' || line[at + 5] != ' ')
        return false;
    *checksum = (unsigned short)value;
    // Exactly two spaces are skipped, so a name that starts with a space keeps it.
    std::string rest = line.substr(at + 6);
    if (!escaped) {
        *name = rest;
        return true;
    }
    return Unescape(rest, name);
}

// Escapes by the same rule as the list, so a name with a line break still gives one verdict line.
void PrintVerdict(const std::string &name, const char *verdict)
{
    if (NeedsEscape(name.c_str()))
        Print("\\%s: %s\n", Escaped(name.c_str()).c_str(), verdict);
    else
        Print("%s: %s\n", name.c_str(), verdict);
}

int CheckLine(const Command &self, const std::string &name, unsigned short expected)
{
    unsigned short actual = 0;
    // Without this, a cause left by the previous file could be appended to this one's message.
    ForgetCauses();
    // A listed name of "-" makes ChecksumOf read standard input, as it does for an operand.
    if (!ChecksumOf(name.c_str(), &actual)) {
        FailureBecause(self, Cause::kRuntime, "cannot read %s", Shown(name.c_str()).c_str());
        PrintVerdict(name, "FAILED open or read");
        return kFalse;
    }
    PrintVerdict(name, actual == expected ? "OK" : "FAILED");
    return actual == expected ? kOk : kFalse;
}

int CheckList(const Command &self, const char *list)
{
    bool fromStandardInput = std::string(list) == "-";
#ifdef _WIN32
    if (fromStandardInput)
        _setmode(0, _O_BINARY);
#endif
    ForgetCauses();
    std::FILE *in = fromStandardInput ? stdin : std::fopen(list, "rb");
    if (in == nullptr) {
        NameDirectoryCause(list);
        return FailureBecause(self, Cause::kRuntime, "cannot read %s", Shown(list).c_str());
    }
    int status = kOk;
    int lines = 0;
    std::string line;
    std::string name;
    while (ReadLine(in, &line)) {
        ++lines;
        unsigned short expected = 0;
        if (!ParseChecksumLine(line, &expected, &name))
            status = Failure(self, "%s, line %d: no checksum line", Shown(list).c_str(), lines);
        else if (CheckLine(self, name, expected) != kOk)
            status = kFalse;
    }
    if (std::ferror(in))
        status = FailureBecause(self, Cause::kRuntime, "cannot read %s", Shown(list).c_str());
    else if (lines == 0)
        status = Failure(self, "%s holds no checksum line", Shown(list).c_str());
    // A list read to its end has nothing left to lose in closing.
    if (!fromStandardInput)
        (void)std::fclose(in);
    return status;
}

}  // namespace

// A list that fails does not stop the ones after it.
int CheckLists(const Command &self, int count, char **lists)
{
    int status = kOk;
    for (int i = 0; i < count; ++i)
        if (CheckList(self, lists[i]) != kOk)
            status = kFalse;
    return status;
}

}  // namespace cli
