#include "system_settings.h"

#include <langinfo.h>
#include <stdlib.h>

#include <cstring>

#include "platform/os_posix_system_calls.h"

namespace fuzz {

namespace {

using platform::posix::systemCalls;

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

// The locales that the inputs choose, one a separator byte, each named
// "morvex-fuzz-" and the byte in hex. The library reads the name from the
// environment as it reads any locale's, and the kernel's locale entries of
// its table answer these names with the separator; the zero byte names a
// locale whose separator is empty.
constexpr char kLocalePrefix[] = "morvex-fuzz-";
const platform::posix::SystemCalls kernel = systemCalls;
char separators[256][2];

locale_t ChosenLocale(int categories, const char *name, locale_t base)
{
    if (std::strncmp(name, kLocalePrefix, sizeof kLocalePrefix - 1) != 0)
        return kernel.newlocale(categories, name, base);
    const unsigned long byte = std::strtoul(name + sizeof kLocalePrefix - 1, nullptr, 16) & 0xFF;
    separators[byte][0] = static_cast<char>(byte);
    return reinterpret_cast<locale_t>(separators[byte]);
}

bool IsChosen(locale_t locale)
{
    const char *at = reinterpret_cast<const char *>(locale);
    const char *first = &separators[0][0];
    return at >= first && at < first + sizeof separators;
}

char *ChosenLocaleItem(nl_item item, locale_t locale)
{
    if (!IsChosen(locale))
        return kernel.nl_langinfo_l(item, locale);
    return item == RADIXCHAR ? reinterpret_cast<char *>(locale) : const_cast<char *>("");
}

void FreeChosenLocale(locale_t locale)
{
    if (!IsChosen(locale))
        kernel.freelocale(locale);
}

}  // namespace

std::size_t ChooseDecimalSeparator(const std::uint8_t *bytes, std::size_t size)
{
    if (systemCalls.newlocale != ChosenLocale) {
        systemCalls.newlocale = ChosenLocale;
        systemCalls.nl_langinfo_l = ChosenLocaleItem;
        systemCalls.freelocale = FreeChosenLocale;
    }
    decimalSeparator = size == 0 ? '.' : static_cast<char>(bytes[0]);
    char name[sizeof kLocalePrefix + 2];
    std::memcpy(name, kLocalePrefix, sizeof kLocalePrefix - 1);
    const unsigned char byte = static_cast<unsigned char>(decimalSeparator);
    name[sizeof kLocalePrefix - 1] = "0123456789abcdef"[byte >> 4];
    name[sizeof kLocalePrefix] = "0123456789abcdef"[byte & 15];
    name[sizeof kLocalePrefix + 1] = '\0';
    setenv("LC_ALL", name, 1);
    return size == 0 ? 0 : 1;
}

std::size_t ChooseCodePage(const std::uint8_t *bytes, std::size_t size)
{
    codePage = &kCodePages[size == 0 ? 0 : bytes[0] % kCodePageCount];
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
