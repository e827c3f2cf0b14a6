// The code page and the locale of the system.
#include "os.h"
#include "os_win32_system_calls.h"

namespace platform {

using win32::systemCalls;

bool IsLeadByte(unsigned char byte)
{
    return systemCalls.IsDBCSLeadByte(byte) != 0;
}

// The kernel writes the separator and its terminator, or nothing where
// they do not fit.
std::optional<char> DecimalSeparator()
{
    char separator[16];
    if (systemCalls.GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL, separator,
                                   sizeof separator) == 0)
        return std::nullopt;
    return separator[0];
}

}  // namespace platform
