// Integers on the command line. strtoll alone would take leading blanks and
// "0x"-free junk after the digits; a script's typo must be a usage error.
#include <cerrno>
#include <cstdlib>

#include "cli.h"

namespace cli {

bool ParseInteger(const char *text, long long low, long long high, long long *value)
{
    const char *digits = text + (*text == '-' || *text == '+');
    if (*digits < '0' || *digits > '9')
        return false;
    char *end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

}  // namespace cli
