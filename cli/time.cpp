// morvex time SECONDS: a calendar time as local broken-down time.

#ifdef _WIN32
#include <windows.h>
#endif

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// Indexed by wDayOfWeek, where 0 is Sunday.
const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

int Run(const Command &self, int argc, char **argv, const OptionValues &)
{
    long long seconds = 0;
    if (argc != 1)
        return UsageError(self, "one SECONDS expected");
    // Parsed as long long so that the range is checked before the value is narrowed: 2147483648 is
    // refused here instead of wrapping to a negative moment in the cast below.
    if (!ParseInteger(argv[0], -2147483647LL - 1, 2147483647LL, &seconds))
        return UsageError(self, "'%s' is no 32-bit count of seconds", argv[0]);
    UTL_SYSTEMTIME time;
    // Causes are cleared right before the call, so that a failure message cannot name one left by
    // something earlier.
    ForgetCauses();
    if (!UtlConvertToSystemTime((int)seconds, &time))
        return FailureBecause(self, Cause::kRuntime, "the platform cannot convert %s seconds to local time", argv[0]);
    // The fields are read only after a successful conversion. The day index is checked before the
    // lookup, so a value beyond 6 prints ? and does not read past the table.
    Print("%04u-%02u-%02u %02u:%02u:%02u %s\n", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond,
                time.wDayOfWeek < 7 ? kDays[time.wDayOfWeek] : "?");
    return kOk;
}

}  // namespace

const Command kTimeCommand = {
    "time",
    "convert seconds since 1970 UTC to local date and time",
    "Usage: morvex time SECONDS\n"
    "\n"
    "Prints the local date, time and day of week (YYYY-MM-DD hh:mm:ss Day) of\n"
    "SECONDS since 1970-01-01 00:00 UTC, a signed 32-bit count, in the time zone\n"
    "of the process (TZ). Exit status 1 when the platform cannot convert it.\n",
    nullptr,
    Run,
};

}  // namespace cli
