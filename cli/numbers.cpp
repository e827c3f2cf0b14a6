// Integers on the command line, in decimal or with 0x in hex. strtoll alone
// would take leading blanks, octal and junk after the digits; a script's
// typo must be a usage error instead.
#include <cerrno>
#include <cstdlib>

#include "cli.h"

namespace cli {

bool ParseInteger(const char *text, long long low, long long high, long long *value)
{
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    bool digit = (*text >= '0' && *text <= '9') ||
                 (base == 16 && ((*text >= 'a' && *text <= 'f') || (*text >= 'A' && *text <= 'F')));
    if (!digit)
        return false;
    char *end = nullptr;
    errno = 0;
    unsigned long long magnitude = std::strtoull(text, &end, base);
    if (errno != 0 || *end != '\0' || magnitude > 0x7FFFFFFFFFFFFFFFULL)
        return false;
    long long parsed = negative ? -(long long)magnitude : (long long)magnitude;
    if (parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

}  // namespace cli
