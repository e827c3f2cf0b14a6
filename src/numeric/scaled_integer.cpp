// Scaled integers: unsigned 32-bit values that hold a number times a power
// of ten, the count of decimals passed beside them, and their decimal text.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "morvex.h"
#include "numeric/expand_exponent.h"
#include "strings/mbstring.h"

namespace {

constexpr int kMaxDecimals = 15;
// "0." and 15 digits, and the terminator.
char resultText[2 + kMaxDecimals + 1];

constexpr int kExpansionSize = 17;
constexpr char kLimitText[] = "4294967295";
constexpr int kLimitDigits = sizeof kLimitText - 1;

std::size_t PointPosition(const char *text, std::size_t length)
{
    const std::size_t point = strings::_mbscspn(text, ".");
    return point < length ? point : length;
}

// Every byte after the first point counts as a decimal place.
int OwnDecimals(const char *text, std::size_t length)
{
    const std::size_t point = PointPosition(text, length);
    return point < length ? static_cast<int>(length - point - 1) : 0;
}

// The plain text to read, with exponent notation rewritten into the
// caller's buffer, and the count of decimals to read it at, where a negative
// one asks for the text's own; false where the rewrite does not fit.
bool PlainText(const char **text, std::size_t *length, int *decimals,
               char (&expansion)[kExpansionSize])
{
    *length = std::strlen(*text);
    if (strings::_mbscspn(*text, "eE") < *length) {
        const int expanded = ExpandExponent(*text, expansion, kExpansionSize);
        if (expanded < 0)
            return false;
        *text = expansion;
        *length = static_cast<std::size_t>(expanded);
    }
    if (*decimals < 0)
        *decimals = OwnDecimals(*text, *length);
    return true;
}

// 1 when text, compared byte by byte for count bytes, is not above limit.
int NotAbove(const char *text, const char *limit, int count)
{
    for (int i = 0; i < count; ++i)
        if (text[i] != limit[i])
            return static_cast<unsigned char>(text[i]) < static_cast<unsigned char>(limit[i]);
    return 1;
}

}  // namespace

extern "C" const char *UTL_CALL UtlULongToFloatString(unsigned int value, int decimals)
{
    if (decimals < 0 || decimals > kMaxDecimals)
        return nullptr;
    std::memset(resultText, 0, sizeof resultText);

    char digits[kLimitDigits];
    int n = 0;
    do {
        digits[kLimitDigits - 1 - n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    const char *d = digits + kLimitDigits - n;

    char *out = resultText;
    if (decimals >= n) {
        *out++ = '0';
        *out++ = '.';
        for (int i = n; i < decimals; ++i)
            *out++ = '0';
        std::memcpy(out, d, static_cast<std::size_t>(n));
    } else {
        const int whole = n - decimals;
        std::memcpy(out, d, static_cast<std::size_t>(whole));
        out += whole;
        *out++ = '.';
        std::memcpy(out, d + whole, static_cast<std::size_t>(decimals));
        // Without decimals the text still ends in ".0".
        if (decimals == 0)
            *out = '0';
    }
    return resultText;
}

extern "C" unsigned int UTL_CALL UtlFloatStringToULong(const char *text, int decimals)
{
    if (text == nullptr)
        return 0;
    std::size_t length;
    char expansion[kExpansionSize];
    if (!PlainText(&text, &length, &decimals, expansion))
        return 0;

    std::uint32_t total = 0;
    bool pointSeen = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '.') {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            if (pointSeen) {
                if (decimals == 0)
                    break;
                --decimals;
            }
            total = total * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }
    // 10^32 is a multiple of 2^32: after 32 more places the total is 0 for
    // good, so a huge count costs no more than 32 steps.
    for (int i = 0; i < decimals && i < 32; ++i)
        total *= 10;
    return total;
}

extern "C" int UTL_CALL UtlIsConvertibleFloatString(const char *text, int decimals)
{
    if (text == nullptr || decimals > kLimitDigits || !UtlIsValidFloat(text))
        return 0;
    std::size_t length;
    char expansion[kExpansionSize];
    if (!PlainText(&text, &length, &decimals, expansion))
        return 0;

    const std::size_t point = PointPosition(text, length);
    std::size_t first = 0;
    while (first < point && !(text[first] >= '1' && text[first] <= '9'))
        ++first;
    const bool wholePart = first < point;

    if (decimals > kLimitDigits) {
        // More places than the limit has digits, all taken from the text:
        // only a number below 1 can fit, and then only when its leading
        // places are zeros and the following ten are not above the limit.
        if (wholePart)
            return 0;
        const int leading = decimals - kLimitDigits;
        for (int i = 1; i <= leading; ++i)
            if (text[point + i] != '0')
                return 0;
        return NotAbove(text + point + 1 + leading, kLimitText, kLimitDigits);
    }

    // The limit with its point where this scale puts it.
    const int k = kLimitDigits - decimals;
    char shiftedLimit[kLimitDigits + 1];
    std::memcpy(shiftedLimit, kLimitText, static_cast<std::size_t>(k));
    shiftedLimit[k] = '.';
    std::memcpy(shiftedLimit + k + 1, kLimitText + k, static_cast<std::size_t>(kLimitDigits - k));

    // A whole part of other than k digits is above or below the limit by
    // its length alone.
    if (wholePart && point - first != static_cast<std::size_t>(k))
        return point - first < static_cast<std::size_t>(k);
    // The terminator sorts below the point and the point below every digit,
    // so the bytes compare as the numbers do.
    return NotAbove(text + (wholePart ? first : point), shiftedLimit, kLimitDigits + 1);
}
