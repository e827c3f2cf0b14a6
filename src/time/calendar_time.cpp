/*
 * Turns a time count into local calendar fields for the caller's record and answers 1; a null
 * record or a time without calendar fields gives 0 and writes nothing.
 */
#include <cstdint>
#include <cstring>

#include "morvex.h"
#include "platform/os.h"

namespace {

// Laid out as the platform's broken-down system time, so that the record
// is filled without the platform's headers.
struct SystemTimeFields {
    std::uint16_t wYear;
    std::uint16_t wMonth;
    std::uint16_t wDayOfWeek;
    std::uint16_t wDay;
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};
static_assert(sizeof(SystemTimeFields) == 16);

std::uint16_t Low16(int value)
{
    return static_cast<std::uint16_t>(value);
}

}  // namespace

extern "C" int UTL_CALL UtlConvertToSystemTime(int time, UTL_SYSTEMTIME *systemTime)
{
    if (systemTime == nullptr)
        return 0;
    std::optional<platform::CalendarTime> found = platform::LocalCalendarTime(time);
    if (!found)
        return 0;
    const platform::CalendarTime &local = *found;
    // The source counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is stored as
    // 2024 and 1.
    const SystemTimeFields fields{Low16(local.tm_year + 1900), Low16(local.tm_mon + 1),
                                  Low16(local.tm_wday),        Low16(local.tm_mday),
                                  Low16(local.tm_hour),        Low16(local.tm_min),
                                  Low16(local.tm_sec),         0};
    // Writes 16 bytes, so the caller's record must have room for them all.
    std::memcpy(systemTime, &fields, sizeof fields);
    return 1;
}
