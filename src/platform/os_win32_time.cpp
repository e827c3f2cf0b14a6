/*
 * Splits a time into local calendar fields with the runtime's localtime.
 */
#include "os.h"
#include "os_win32_system_calls.h"

namespace platform {

std::optional<CalendarTime> LocalCalendarTime(std::int32_t time)
{
    const win32::RuntimeTime seconds = time;
    const win32::RuntimeTm *tm = win32::systemCalls.localtime(&seconds);
    if (tm == nullptr)
        return std::nullopt;
    // Copied out at once, because the runtime reuses this structure on later calls.
    return CalendarTime{tm->tm_sec, tm->tm_min, tm->tm_hour, tm->tm_mday,
                        tm->tm_mon, tm->tm_year, tm->tm_wday};
}

}  // namespace platform
