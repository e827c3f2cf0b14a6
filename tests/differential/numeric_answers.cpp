/*
 * Puts number texts, scaled integers and calendar times, drawn from the given generator, to the
 * exports and prints each question beside its answer, so that the output of two builds can be
 * compared. The order and number of draws matter: one added, dropped or moved changes the inputs
 * that come after it. The NULL questions follow the loops and draw nothing.
 */
#include "answers.h"
#ifdef _WIN32
#include <windows.h>
#endif

#include "morvex.h"

namespace answers {

namespace {
const char kNumberAlphabet[] = "0123456789  \t+-..eE,x\x80";
// Text is given no count of the words, so the closing nullptr marks their end and has to stay
// last.
const char *const kNumberWords[] = {"4294967295", "1.5", "e+5", "e-3", ".0", "  ", "00", nullptr};
}  // namespace

void NumberSyntax(Random &random, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string text =
            random.Below(8) == 0 ? random.Bytes(12) : random.Text(kNumberAlphabet, kNumberWords, 10);
        Print("UtlIsValidInt", Escaped(text), Number(UtlIsValidInt(text.c_str())));
        Print("UtlIsValidFloat", Escaped(text), Number(UtlIsValidFloat(text.c_str())));
        Print("UtlLocaleIsValidFloat", Escaped(text), Number(UtlLocaleIsValidFloat(text.c_str())));
    }
}

void ScaledIntegers(Random &random, int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned value = random.Below(3) == 0 ? random.Below(1000) : random.Next();
        // The draw is 0 to 19, so this runs from -2 to 17 and asks for negative counts of decimals
        // too.
        const int decimals = static_cast<int>(random.Below(20)) - 2;
        const char *text = UtlULongToFloatString(value, decimals);
        Print("UtlULongToFloatString", Number(value) + "|" + Number(decimals),
              text != nullptr ? Escaped(text) : std::string("NULL"));
    }
    for (int i = 0; i < count; ++i) {
        const std::string text =
            random.Below(8) == 0 ? random.Bytes(20) : random.Text(kNumberAlphabet, kNumberWords, 10);
        const int decimals = static_cast<int>(random.Below(16)) - 2;
        Print("UtlFloatStringToULong", Escaped(text) + "|" + Number(decimals),
              Number(UtlFloatStringToULong(text.c_str(), decimals)));
        Print("UtlIsConvertibleFloatString", Escaped(text) + "|" + Number(decimals),
              Number(UtlIsConvertibleFloatString(text.c_str(), decimals)));
    }
    Print("UtlFloatStringToULong", "NULL", Number(UtlFloatStringToULong(nullptr, 0)));
    Print("UtlIsConvertibleFloatString", "NULL", Number(UtlIsConvertibleFloatString(nullptr, 0)));
}

void CalendarTime(Random &random, int count)
{
    const auto answer = [](std::int32_t time) {
        UTL_SYSTEMTIME record;
        // With 0xA5A5 (42405) in the fields beforehand, one that the call leaves alone prints a
        // known value, not leftover memory.
        record.wYear = record.wMonth = record.wDayOfWeek = record.wDay = 0xA5A5;
        record.wHour = record.wMinute = record.wSecond = record.wMilliseconds = 0xA5A5;
        const int converted = UtlConvertToSystemTime(time, &record);
        std::string fields;
        for (unsigned short field : {record.wYear, record.wMonth, record.wDayOfWeek, record.wDay,
                                     record.wHour, record.wMinute, record.wSecond, record.wMilliseconds})
            fields += Number(field) + " ";
        Print("UtlConvertToSystemTime", Number(time), Number(converted) + "|" + fields);
    };
    for (int i = 0; i < count; ++i) {
        // Whole range, and near the ends of the range and of 1970.
        std::int32_t time = static_cast<std::int32_t>(random.Next());
        // One time in four lies within 100000 seconds of 0, and one in four in the last 100000
        // seconds up to 2147483647.
        if (i % 4 == 1)
            time = static_cast<std::int32_t>(random.Below(200000)) - 100000;
        else if (i % 4 == 2)
            time = 2147483647 - static_cast<std::int32_t>(random.Below(100000));
        answer(time);
    }
    // The whole range in steps of 65537 seconds, a little over 18 hours, so
    // that each lands at another time of day, and the range's edges.
    for (std::int64_t time = INT32_MIN; time <= INT32_MAX; time += 65537)
        answer(static_cast<std::int32_t>(time));
    // The sweep above starts on INT32_MIN, so this list can begin one later. Its 65535 steps of
    // 65537 add up to 4294967295 and end exactly on INT32_MAX; the 64-bit counter can then step
    // past that and stop the loop.
    for (std::int32_t time : {INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX})
        answer(time);
    Print("UtlConvertToSystemTime", "NULL record", Number(UtlConvertToSystemTime(0, nullptr)));
}

}  // namespace answers
