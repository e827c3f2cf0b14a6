/*
 * Holds the code page and decimal separator that the current input picked, shared by later
 * lookups. Each Choose function returns the number of bytes it used, 0 or 1, for the caller to
 * skip. Choose before looking up, since the settings persist between inputs.
 */
#include "system_settings.h"

namespace fuzz {

namespace {

struct LeadRange {
    unsigned char first;
    unsigned char last;
};

// The lead-byte ranges that the double-byte code pages of the system give:
// Shift JIS; GBK, Unified Hangul and Big5, which share one range; Johab.
struct CodePage {
    const char *name;
    LeadRange ranges[3];
};

constexpr CodePage kCodePages[] = {
    {"single-byte", {}},
    {"932", {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {"936/949/950", {{0x81, 0xFE}}},
    {"1361", {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}},
};
constexpr std::size_t kCodePageCount = sizeof kCodePages / sizeof kCodePages[0];

const CodePage *codePage = &kCodePages[0];
char decimalSeparator = '.';

}  // namespace

std::size_t ChooseCodePage(const std::uint8_t *bytes, std::size_t size)
{
    codePage = &kCodePages[size == 0 ? 0 : bytes[0] % kCodePageCount];
    return size == 0 ? 0 : 1;
}

std::size_t ChooseDecimalSeparator(const std::uint8_t *bytes, std::size_t size)
{
    decimalSeparator = size == 0 ? '.' : static_cast<char>(bytes[0]);
    return size == 0 ? 0 : 1;
}

bool IsLeadByte(unsigned char byte)
{
    // Unused slots are zero; without the test on first, byte 0 would match them.
    for (const LeadRange &range : codePage->ranges)
        if (range.first != 0 && byte >= range.first && byte <= range.last)
            return true;
    return false;
}

char DecimalSeparator()
{
    return decimalSeparator;
}

const char *CodePageName()
{
    return codePage->name;
}

std::size_t CharLength(const std::string &text, std::size_t at)
{
    // A lead byte at the end or before a NUL counts alone, so scans never step past the text.
    return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                   text[at + 1] != '\0'
               ? 2
               : 1;
}

std::string WholeChars(const std::string &text, std::size_t count)
{
    std::size_t end = 0;
    // With page 932 and count 2, the bytes 0x41 0x81 0x40 keep only 0x41, as 1 + 2 exceeds 2.
    while (end < text.size() && end + CharLength(text, end) <= count)
        end += CharLength(text, end);
    return text.substr(0, end);
}

}  // namespace fuzz
