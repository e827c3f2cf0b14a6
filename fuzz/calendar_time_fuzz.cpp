// Calendar time in UTC: every field equals the C library's own breakdown of
// the same moment, milliseconds are 0, and a moment the library refuses
// leaves the record as it was.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "fuzz_input.h"
#include "morvex.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Set once before any input runs: the export converts to local time, and only with UTC as the
    // zone can its fields be compared with those of gmtime_r.
    setenv("TZ", "UTC", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    if (size < 4)
        return 0;
    // Low byte first: 80 51 01 00 is 86400, the start of 1970-01-02. The top byte is made unsigned
    // before the shift, since from 0x80 on it reaches the sign bit of an int; 00 00 00 80 gives
    // -2147483648.
    const std::int32_t time = static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                                        static_cast<std::uint32_t>(bytes[3]) << 24);
    const std::string input = std::to_string(time);
    UTL_SYSTEMTIME record;
    // A fill that is not zero shows both a field left unwritten, wMilliseconds included, and a
    // write made in spite of a refusal.
    std::memset(&record, 0xA5, sizeof record);
    const int converted = UtlConvertToSystemTime(time, &record);
    const time_t seconds = time;
    struct tm want;
    // A negative moment may be refused or converted; when converted, it goes through the same
    // field checks as the others.
    if (converted == 0) {
        UTL_SYSTEMTIME untouched;
        std::memset(&untouched, 0xA5, sizeof untouched);
        fuzz::Require(time < 0 && std::memcmp(&record, &untouched, sizeof record) == 0,
                      "only a moment before 1970 is refused, and the record is left alone", input);
        return 0;
    }
    // This also fills want, so it must stay before the comparison of the fields.
    fuzz::Require(converted == 1 && gmtime_r(&seconds, &want) != nullptr, "a truth value", input);
    // struct tm counts years from 1900 and months from 0, hence the offsets: 70 and 0 stand for
    // January 1970.
    fuzz::Require(record.wYear == want.tm_year + 1900 && record.wMonth == want.tm_mon + 1 &&
                      record.wDayOfWeek == want.tm_wday && record.wDay == want.tm_mday &&
                      record.wHour == want.tm_hour && record.wMinute == want.tm_min &&
                      record.wSecond == want.tm_sec && record.wMilliseconds == 0,
                  "the fields are the moment's own broken-down UTC time", input);
    return 0;
}
