/*
 * Checks UtlConvertToSystemTime, which turns seconds since 1970 into a local calendar record, on
 * both sides of daylight saving changes and at the ends of the accepted range. Each conversion
 * starts from a record filled with junk, and the result is compared as one line of text that holds
 * all its fields. A ProcessZone object has to exist before the conversions, since the expected
 * texts depend on the zone of the process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "morvex.h"
#include "support/process_zone.h"

namespace {

std::string Shown(const UTL_SYSTEMTIME &t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u day %u ms %u", t.wYear,
                  t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wDayOfWeek,
                  t.wMilliseconds);
    return text;
}

// The record as a caller may hand it over: never cleared.
UTL_SYSTEMTIME Spoilt()
{
    UTL_SYSTEMTIME t;
    // A field that the conversion forgets keeps its 0xAB bytes and spoils the comparison, where a
    // cleared record would hide it, above all in the milliseconds, which are expected to be 0.
    std::memset(&t, 0xAB, sizeof t);
    return t;
}

struct Case {
    int time;
    const char *local;  // local time, then the day of the week (0 = Sunday)
};

void ExpectConverts(const char *zone, const Case &c)
{
    UTL_SYSTEMTIME t = Spoilt();
    // A failed ASSERT leaves only this helper, so the caller still goes on to its next case.
    ASSERT_EQ(UtlConvertToSystemTime(c.time, &t), 1) << zone << " " << c.time;
    EXPECT_EQ(Shown(t), std::string(c.local) + " ms 0") << zone << " " << c.time;
}

// Expected values as the tzdata zone files give them (date -d @TIME).
TEST(ConvertToSystemTime, GivesTheLocalTimeOfTheProcessZone)
{
    // Both zones fill all nine places; a shorter list would leave entries whose local text is
    // null. In EST5EDT one second takes 01:59:59 to 03:00:00 in spring, and back to 01:00:00 in
    // autumn.
    struct ZoneCases {
        const char *zone;
        Case cases[9];
    } zones[] = {
        {"UTC",
         {{0, "1970-01-01 00:00:00 day 4"},
          {59, "1970-01-01 00:00:59 day 4"},
          {951782400, "2000-02-29 00:00:00 day 2"},
          {1609459200, "2021-01-01 00:00:00 day 5"},
          {1615705200, "2021-03-14 07:00:00 day 0"},
          {1625140800, "2021-07-01 12:00:00 day 4"},
          {1636264799, "2021-11-07 05:59:59 day 0"},
          {2147483646, "2038-01-19 03:14:06 day 2"},
          {2147483647, "2038-01-19 03:14:07 day 2"}}},
        // US daylight saving: the old rules in 2000, the present ones in 2021.
        {"EST5EDT",
         {{0, "1969-12-31 19:00:00 day 3"},
          {954658799, "2000-04-02 01:59:59 day 0"},
          {954658800, "2000-04-02 03:00:00 day 0"},
          {972799199, "2000-10-29 01:59:59 day 0"},
          {972799200, "2000-10-29 01:00:00 day 0"},
          {1615705199, "2021-03-14 01:59:59 day 0"},
          {1615705200, "2021-03-14 03:00:00 day 0"},
          {1636264800, "2021-11-07 01:00:00 day 0"},
          {2147483647, "2038-01-18 22:14:07 day 1"}}},
    };
    for (const ZoneCases &z : zones) {
        support::ProcessZone zone(z.zone);
        for (const Case &c : z.cases)
            ExpectConverts(z.zone, c);
    }
}

TEST(ConvertToSystemTime, RefusesTimesBefore1970AndLeavesTheRecordAlone)
{
    // The sign of the time decides, not the local date: 0 is accepted in EST5EDT although it falls
    // on 1969-12-31 there. The lowest int is written as a subtraction because 2147483648 does not
    // fit an int.
    const int times[] = {-1, -59, -86400, -2147483647 - 1};
    for (const char *zoneName : {"UTC", "EST5EDT"}) {
        support::ProcessZone zone(zoneName);
        for (int time : times) {
            UTL_SYSTEMTIME t = Spoilt();
            const UTL_SYSTEMTIME before = t;
            EXPECT_EQ(UtlConvertToSystemTime(time, &t), 0) << zoneName << " " << time;
            EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << zoneName << " " << time;
        }
    }
}

TEST(ConvertToSystemTime, NullRecordIsRefused)
{
    support::ProcessZone zone("UTC");
    EXPECT_EQ(UtlConvertToSystemTime(0, nullptr), 0);
    EXPECT_EQ(UtlConvertToSystemTime(-1, nullptr), 0);
}

// Run by its own test entry with TZ=Europe/Berlin in the environment: the
// zone reaches the process the way the host sets it (see ProcessZone).
TEST(HostZone, EuropeanDaylightSavingFromTheHostSetting)
{
    const char *tz = std::getenv("TZ");
    if (tz == nullptr || std::strcmp(tz, "Europe/Berlin") != 0)
        GTEST_SKIP() << "needs TZ=Europe/Berlin";
    support::ProcessZone zone(nullptr);
    // The offset is one hour in winter and two in summer, so 1616893200, which is 01:00:00 UTC,
    // shows as 03:00:00.
    const Case cases[] = {
        {0, "1970-01-01 01:00:00 day 4"},
        {1609459200, "2021-01-01 01:00:00 day 5"},
        {1616893199, "2021-03-28 01:59:59 day 0"},
        {1616893200, "2021-03-28 03:00:00 day 0"},
        {1625140800, "2021-07-01 14:00:00 day 4"},
        {1635641999, "2021-10-31 02:59:59 day 0"},
        {1635642000, "2021-10-31 02:00:00 day 0"},
    };
    for (const Case &c : cases)
        ExpectConverts("Europe/Berlin", c);
}

}  // namespace
