#include <time.h>

#include "os.h"
#include "os_posix_system_calls.h"

using platform::posix::systemCalls;

namespace platform {

std::optional<CalendarTime> LocalCalendarTime(std::int32_t time)
{
    // The Windows runtime gives no local time for a moment before
    // 1970-01-01 00:00:00 UTC; refusing it here too keeps both builds alike.
    if (time < 0)
        return std::nullopt;
    const time_t seconds = time;
    struct tm local;
    if (systemCalls.localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return CalendarTime{local.tm_sec, local.tm_min, local.tm_hour, local.tm_mday,
                        local.tm_mon, local.tm_year, local.tm_wday};
}

}  // namespace platform
