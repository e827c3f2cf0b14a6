#include "numeric/expand_exponent.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "strings/mbstring.h"

namespace {

// The exponent as atoi reads it; false when its digits leave the range of
// a 32-bit int, which no buffer could hold the expansion of.
bool ReadExponent(const char *p, std::int64_t *exponent)
{
    while (strings::IsBlankByte(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > INT32_MAX + std::int64_t{negative})
            return false;
    }
    *exponent = negative ? -magnitude : magnitude;
    return true;
}

// Appends to the expansion; the length is checked against the buffer first.
struct Writer {
    char *at;
    void Put(char c) { *at++ = c; }
    void Zeros(std::int64_t count)
    {
        for (; count > 0; --count)
            Put('0');
    }
};

}  // namespace

// The mantissa is read by its value: after any leading blanks and sign,
// which stay as they stand, its bytes without the first "." are the digits,
// and the exponent moves the point among them. For the form exponent
// notation writes, one digit and then the point, this is the plain
// rewrite; other mantissas keep the value they write.
int ExpandExponent(const char *text, char *out, int size)
{
    const std::int64_t room = static_cast<std::int64_t>(size) - 1;
    const auto mantissaLength = static_cast<std::int64_t>(strings::_mbscspn(text, "eE"));
    if (mantissaLength > room)
        return -1;
    const char *letter = text + mantissaLength;
    std::int64_t exponent = 0;
    if (*letter != '\0' && !ReadExponent(letter + 1, &exponent))
        return -1;

    std::int64_t prefix = 0;
    while (prefix < mantissaLength &&
           (strings::IsBlankByte(text[prefix]) || text[prefix] == '+' || text[prefix] == '-'))
        ++prefix;
    const char *body = text + prefix;
    const std::int64_t bodyLength = mantissaLength - prefix;
    const std::int64_t pointAt =
        std::min(static_cast<std::int64_t>(strings::_mbscspn(body, ".")), bodyLength);
    const bool hasPoint = pointAt < bodyLength;
    const std::int64_t digits = bodyLength - (hasPoint ? 1 : 0);
    // Where the point falls among the digits once the exponent has moved it.
    const std::int64_t newPoint = pointAt + exponent;

    std::int64_t length;
    if (exponent == 0)
        length = mantissaLength;
    else if (bodyLength == 0)
        length = prefix + (exponent > 0 ? 0 : 1 - exponent);
    else if (newPoint <= 0)
        length = prefix + 2 - newPoint + digits;
    else if (newPoint >= digits)
        length = prefix + newPoint;
    else
        length = prefix + digits + 1;
    if (length > room)
        return -1;

    Writer w{out};
    for (std::int64_t i = 0; i < prefix; ++i)
        w.Put(text[i]);
    if (exponent == 0) {
        for (std::int64_t i = 0; i < bodyLength; ++i)
            w.Put(body[i]);
    } else if (bodyLength == 0) {
        // No digits at all: only a fraction of zeros for a negative exponent.
        if (exponent < 0) {
            w.Put('0');
            w.Put('.');
            w.Zeros(-exponent - 1);
        }
    } else {
        if (newPoint <= 0) {
            w.Put('0');
            w.Put('.');
            w.Zeros(-newPoint);
        }
        std::int64_t written = 0;
        for (std::int64_t i = 0; i < bodyLength; ++i) {
            if (i == pointAt)
                continue;
            if (written == newPoint && newPoint > 0)
                w.Put('.');
            w.Put(body[i]);
            ++written;
        }
        w.Zeros(newPoint - digits);
    }
    *w.at = '\0';
    return static_cast<int>(length);
}
