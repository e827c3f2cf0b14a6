// The Linux build's locale check: the environment read on each call, and the
// memo that loads each locale name once. (Under Wine the system locale is
// the prefix's and does not follow the environment of a running process.)
#include <gtest/gtest.h>


#include <cstdlib>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the heap (GCC installs no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "morvex.h"
#include "platform/os_posix_locale_memo.h"

namespace {

using platform::posix::RecalledDecimalSeparator;
using platform::posix::RecordDecimalSeparator;

TEST(LocaleMemo, RecallsEachNameAsRecordedUntilTheTableIsFull)
{
    EXPECT_FALSE(RecalledDecimalSeparator("memo-a").has_value());
    RecordDecimalSeparator("memo-a", ',');
    // A second record of a name changes nothing and takes no place: more of
    // them than the table holds leave room for the next name.
    for (int i = 0; i < 20; ++i)
        RecordDecimalSeparator("memo-a", '.');
    RecordDecimalSeparator("memo-b", '\0');
    EXPECT_EQ(RecalledDecimalSeparator("memo-a"), ',');
    EXPECT_EQ(RecalledDecimalSeparator("memo-b"), '\0');
    EXPECT_FALSE(RecalledDecimalSeparator("memo-").has_value());
    EXPECT_FALSE(RecalledDecimalSeparator("memo-ab").has_value());

    const std::string longest(63, 'n'), tooLong(64, 'n');
    RecordDecimalSeparator(longest.c_str(), ',');
    RecordDecimalSeparator(tooLong.c_str(), ',');
    EXPECT_EQ(RecalledDecimalSeparator(longest.c_str()), ',');
    EXPECT_FALSE(RecalledDecimalSeparator(tooLong.c_str()).has_value());
    // Kept without its end, the too long name would run on into what follows
    // it: a longer name that starts with it, or its own separator 0.
    EXPECT_FALSE(RecalledDecimalSeparator((tooLong + ",").c_str()).has_value());
    const std::string tooLongToo(64, 'z');
    RecordDecimalSeparator(tooLongToo.c_str(), '\0');
    EXPECT_FALSE(RecalledDecimalSeparator(tooLongToo.c_str()).has_value());

    // Past the table's end a name is simply not kept; the ones before stay.
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("memo-fill-" + std::to_string(i));
        RecordDecimalSeparator(names.back().c_str(), static_cast<char>('0' + i % 10));
    }
    int kept = 0;
    for (int i = 0; i < 40; ++i)
        if (const auto separator = RecalledDecimalSeparator(names[static_cast<std::size_t>(i)].c_str())) {
            EXPECT_EQ(i, kept) << "a later name kept where an earlier one was not";
            EXPECT_EQ(*separator, static_cast<char>('0' + i % 10)) << names[static_cast<std::size_t>(i)];
            ++kept;
        }
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 40);
    EXPECT_EQ(RecalledDecimalSeparator("memo-a"), ',');
}

TEST(Concurrency, LocaleMemoFilledFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> wrong(16, 0);
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 200; ++round) {
                const int n = (t + round) % 24;
                const std::string name = "thread-name-" + std::to_string(n);
                const char separator = static_cast<char>('a' + n);
                const auto recalled = RecalledDecimalSeparator(name.c_str());
                if (recalled.has_value() && *recalled != separator)
                    ++wrong[static_cast<std::size_t>(t)];
                if (!recalled.has_value())
                    RecordDecimalSeparator(name.c_str(), separator);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    for (int count : wrong)
        EXPECT_EQ(count, 0);
}

// These need the comma locale of the build tree (LOCPATH), so they run in
// a test of their own that sets it.
void SetLocaleVariables(const char *all, const char *numeric, const char *lang)
{
    const char *values[] = {all, numeric, lang};
    const char *names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (int i = 0; i < 3; ++i)
        if (values[i] != nullptr)
            setenv(names[i], values[i], 1);
        else
            unsetenv(names[i]);
}

char SeparatorInForce()
{
    const bool comma = UtlLocaleIsValidFloat("1,5") == 1;
    const bool point = UtlLocaleIsValidFloat("1.5") == 1;
    return comma && !point ? ',' : point && !comma ? '.' : '?';
}

TEST(LocaleEnvironment, EachCallSeesTheEnvironmentAsItIsThen)
{
    ASSERT_NE(std::getenv("LOCPATH"), nullptr) << "run with LOCPATH naming the comma locale";
    const struct {
        const char *all, *numeric, *lang;
        char expected;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", ','},
        {nullptr, nullptr, "C", '.'},
        {nullptr, nullptr, "de_DE.UTF-8", ','},  // a name met before
        {nullptr, nullptr, nullptr, '.'},
        {nullptr, "de_DE.UTF-8", "C", ','},
        {nullptr, "C", "de_DE.UTF-8", '.'},
        {"de_DE.UTF-8", "C", "C", ','},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
        {"", "de_DE.UTF-8", "C", ','},  // empty counts as unset
        {"", "", "de_DE.UTF-8", ','},
        {nullptr, nullptr, "no_SUCH.locale", '.'},
        {nullptr, nullptr, "LANG", '.'},
    };
    for (const auto &c : cases) {
        SetLocaleVariables(c.all, c.numeric, c.lang);
        EXPECT_EQ(SeparatorInForce(), c.expected)
            << "LC_ALL=" << (c.all ? c.all : "(unset)") << " LC_NUMERIC="
            << (c.numeric ? c.numeric : "(unset)") << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

// The environment as a table in a given order, for the variables whose names
// start with another's and for those set twice: the first entry of each
// name is the one in force, as getenv finds it.
TEST(LocaleEnvironment, EachVariableIsFoundByItsWholeName)
{
    const char *locpath = std::getenv("LOCPATH");
    ASSERT_NE(locpath, nullptr) << "run with LOCPATH naming the comma locale";
    const std::string locpathEntry = std::string("LOCPATH=") + locpath;
    const struct {
        std::vector<const char *> entries;
        char expected;
    } cases[] = {
        {{"LANGUAGE=de_DE:de", "LANG=de_DE.UTF-8"}, ','},
        {{"LANGUAGE=C", "LANG=de_DE.UTF-8"}, ','},
        {{"LANGUAGE=de_DE.UTF-8", "LANG=C"}, '.'},
        {{"LANGUAGE=de_DE.UTF-8"}, '.'},
        {{"LAN=de_DE.UTF-8", "LANG=C"}, '.'},
        {{"LC_ALLX=C", "LC_ALL=de_DE.UTF-8", "LANG=C"}, ','},
        {{"LC_ALL_X=de_DE.UTF-8", "LANG=C"}, '.'},
        {{"LC_AL=de_DE.UTF-8", "LANG=C"}, '.'},
        {{"LC_NUMERIC_X=C", "LC_NUMERIC=de_DE.UTF-8", "LANG=C"}, ','},
        {{"LC_NUMERICX=de_DE.UTF-8", "LANG=C"}, '.'},
        {{"LC_NUMERI=de_DE.UTF-8", "LANG=C"}, '.'},
        {{"LC_NUMERIC_X=de_DE.UTF-8", "LC_ALLX=de_DE.UTF-8", "LANGX=de_DE.UTF-8"}, '.'},
        {{"XLANG=de_DE.UTF-8", "LANG=C"}, '.'},
        {{"LANG=de_DE.UTF-8", "LANG=C"}, ','},
        {{"LC_NUMERIC=de_DE.UTF-8", "LC_NUMERIC=C"}, ','},
        {{"LC_ALL=de_DE.UTF-8", "LC_ALL=C"}, ','},
        {{"LC_ALL=", "LC_ALL=C", "LANG=de_DE.UTF-8"}, ','},  // the first LC_ALL is empty: unset
        {{"LC_NUMERIC=", "LC_NUMERIC=C", "LANG=de_DE.UTF-8"}, ','},
        {{"LANG=", "LANG=de_DE.UTF-8"}, '.'},
        {{"L", "LC", "LANG=de_DE.UTF-8"}, ','},  // entries shorter than any name
    };
    char **const saved = environ;
    for (const auto &c : cases) {
        std::vector<char *> table;
        std::string shown;
        for (const char *entry : c.entries) {
            table.push_back(const_cast<char *>(entry));
            shown += std::string(entry) + " ";
        }
        table.push_back(const_cast<char *>(locpathEntry.c_str()));
        table.push_back(nullptr);
        environ = table.data();
        const char separator = SeparatorInForce();
        environ = saved;
        EXPECT_EQ(separator, c.expected) << shown;
    }
}

std::size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// glibc's newlocale loses a few bytes on each call while LOCPATH is set;
// loading each name once keeps that to one loss per name.
TEST(LocaleEnvironment, ResolvesEachNameOnce)
{
    ASSERT_NE(std::getenv("LOCPATH"), nullptr) << "run with LOCPATH naming the comma locale";
    SetLocaleVariables(nullptr, nullptr, "de_DE.UTF-8");
    ASSERT_EQ(SeparatorInForce(), ',');
    const std::size_t before = HeapInUse();
    for (int i = 0; i < 500; ++i)
        UtlLocaleIsValidFloat("1,5");
    EXPECT_EQ(HeapInUse(), before);
}

}  // namespace
