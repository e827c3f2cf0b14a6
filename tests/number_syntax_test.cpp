#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "morvex.h"
#include "platform/os.h"
#ifndef _WIN32
#include "posix/replaced_entry.h"
#endif

namespace {

struct Case {
    std::string text;
    int expected;
};

// Only the syntax counts, not the range: twenty nines are valid. Blanks may surround the number
// but not follow its sign, and at least one digit is required.
const Case kIntCases[] = {
    {"", 0}, {" ", 0}, {"\t\n\v\f\r ", 0},
    {"1", 1}, {" 1", 1}, {"1 ", 1}, {" 12 ", 1}, {"-5", 1}, {"+5", 1}, {"0", 1}, {"007", 1},
    {"\t-42\t", 1}, {"\r\n7\n\r", 1},
    {"99999999999999999999", 1},
    {"+", 0}, {"-", 0}, {"+ 5", 0}, {"+-5", 0}, {"--5", 0}, {"1 2", 0}, {"12a", 0}, {"5-", 0},
    {"1 -", 0}, {"1.0", 0}, {"1.", 0}, {"1e5", 0}, {"E", 0}, {"1,000", 0}, {"0x10", 0},
};

// Every byte from 0x80 up, wherever it stands, makes a number text invalid:
// such a byte is neither blank nor digit, even where a code page makes it
// look like one.
std::string WithHighByte(const std::string &text, std::size_t at, unsigned char byte)
{
    // Inserts the byte and replaces nothing; a position equal to the length appends it.
    return text.substr(0, at) + static_cast<char>(byte) + text.substr(at);
}

TEST(IsValidInt, AcceptsBlanksSignDigitsBlanks)
{
    for (const Case &c : kIntCases)
        EXPECT_EQ(UtlIsValidInt(c.text.c_str()), c.expected) << '"' << c.text << '"';
}

// Blanks at the end are accepted only after an exponent: "1e5 " is valid, "1 " and "1.5 " are not.
// One digit on either side of the point is enough, so "1." and ".5" pass and "." fails.
const Case kFloatCases[] = {
    {"1", 1}, {" 1", 1}, {"1.", 1}, {".5", 1}, {"+.5", 1}, {"-0.25", 1}, {"1.e5", 1},
    {"1e+5", 1}, {"1E-3", 1}, {"1e5 ", 1}, {"1e5  ", 1}, {" -0.25e-3 ", 1}, {".5e1", 1},
    {"\t1.5E007\n", 1}, {"0000.0000", 1}, {"12345678901234567890.5", 1},
    {"", 0}, {" ", 0}, {"-", 0}, {".", 0}, {"e5", 0}, {".e5", 0}, {"1e", 0}, {"1e+", 0},
    {"+ 1", 0}, {"1 2", 0}, {"1.5.2", 0}, {"1e5.0", 0}, {"1e5e5", 0}, {"1e+-5", 0},
    {"1e 5", 0}, {"1 e5", 0}, {"1 ", 0}, {"1.5 ", 0}, {". 5", 0}, {"1e5 x", 0}, {"1e5 5", 0},
    {"1,5", 0}, {"+-1", 0}, {"1-", 0}, {"..5", 0}, {"1.-5", 0}, {"1d5", 0},
};

TEST(IsValidFloat, AcceptsTheDecimalNumberSyntax)
{
    for (const Case &c : kFloatCases)
        EXPECT_EQ(UtlIsValidFloat(c.text.c_str()), c.expected) << '"' << c.text << '"';
}

// Both checks end with 1 on the terminator, whatever follows it, and reject
// NULL.
TEST(NumberSyntax, RejectsEveryByteFrom0x80AndStopsAtTheTerminator)
{
    const struct {
        const char *name;
        int (UTL_CALL *check)(const char *);
        std::string valid;
    } checks[] = {
        {"UtlIsValidInt", UtlIsValidInt, " -12 "},
        {"UtlIsValidFloat", UtlIsValidFloat, "-1.5e3"},
    };
    for (const auto &c : checks) {
        for (std::size_t at = 0; at <= c.valid.size(); ++at)
            for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
                EXPECT_EQ(c.check(WithHighByte(c.valid, at, byte).c_str()), 0)
                    << c.name << ": byte " << byte << " at " << at;
        // The 'x' behind the embedded terminator would spoil the number if a check read past its
        // end.
        const std::string followed = c.valid + '\0' + "x";
        EXPECT_EQ(c.check(followed.c_str()), 1) << c.name;
        EXPECT_EQ(c.check(nullptr), 0) << c.name;
    }
}

// The separator the platform reports for this process; the test run that
// sets the process's locale names the one it expects.
std::string SystemSeparator()
{
    std::optional<char> separator = platform::DecimalSeparator();
    // A missing separator and a NUL both become an empty string, which the test reports as a
    // failure.
    if (!separator || *separator == '\0')
        return {};
    return std::string(1, *separator);
}

std::string WithPoint(std::string text, char point)
{
    // Replaces every point, so "1.5.2" turns into "1,5,2" and keeps its verdict of 0.
    for (char &c : text)
        if (c == '.')
            c = point;
    return text;
}

TEST(LocaleIsValidFloat, UsesTheSeparatorOfTheSystemLocale)
{
    const std::string separator = SystemSeparator();
    ASSERT_FALSE(separator.empty()) << "the platform reports no decimal separator";
    if (const char *expected = std::getenv("MORVEX_EXPECTED_DECIMAL_SEPARATOR")) {
        ASSERT_EQ(separator, expected);
    }
    const char point = separator[0];
    ASSERT_TRUE(point == '.' || point == ',') << "a separator this table cannot write: " << separator;

    for (const Case &c : kFloatCases) {
        if (c.text.find(',') != std::string::npos)
            continue;
        const std::string text = WithPoint(c.text, point);
        EXPECT_EQ(UtlLocaleIsValidFloat(text.c_str()), c.expected) << '"' << text << '"';
    }
    if (point == ',') {
        const Case comma[] = {{"1,5", 1}, {",5", 1}, {"1,", 1}, {"-1,5e3", 1},
                              {"1.5", 0}, {".5", 0}, {"1,5.2", 0}, {"1.5,2", 0}};
        for (const Case &c : comma)
            EXPECT_EQ(UtlLocaleIsValidFloat(c.text.c_str()), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(UtlLocaleIsValidFloat(nullptr), 0);
}

#ifndef _WIN32
// The Linux locale service made to report `text` as the separator of every
// locale; the Windows build's cases stand in win32/system_steps_test.cpp.
const char *reportedSeparator = nullptr;

using platform::posix::systemCalls;

locale_t AnyLocale(int, const char *, locale_t)
{
    static char stand_in;
    return reinterpret_cast<locale_t>(&stand_in);
}

char *ReportedLangInfo(nl_item, locale_t)
{
    return const_cast<char *>(reportedSeparator);
}

void FreeNothing(locale_t) {}

// Each separator under a locale name of its own, so that no separator
// resolved before for a name stands in for it.
class ReportedSeparator {
public:
    explicit ReportedSeparator(const char *text)
    {
        reportedSeparator = text;
        const char *all = std::getenv("LC_ALL");
        saved_ = all != nullptr ? std::optional<std::string>(all) : std::nullopt;
        static int names = 0;
        setenv("LC_ALL", ("xx_SEPARATOR." + std::to_string(++names)).c_str(), 1);
    }
    ~ReportedSeparator()
    {
        reportedSeparator = nullptr;
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> saved_;
    support::Replaced<decltype(systemCalls.newlocale)> load_{systemCalls.newlocale, AnyLocale};
    support::Replaced<decltype(systemCalls.nl_langinfo_l)> query_{systemCalls.nl_langinfo_l,
                                                                  ReportedLangInfo};
    support::Replaced<decltype(systemCalls.freelocale)> free_{systemCalls.freelocale, FreeNothing};
};

TEST(AnyDecimalSeparator, ItsFirstByteIsThePointUnlessItHasAClass)
{
    const struct {
        const char *separator;
        Case texts[5];
    } cases[] = {
        // A letter that opens an exponent is the point instead; "E" still opens one.
        {"e", {{"1e5", 1}, {"1E5", 1}, {"1e5E2", 1}, {"1e5e2", 0}, {"1.5", 0}}},
        // Neither a sign nor a blank nor a digit is ever the point.
        {"+", {{"1+5", 0}, {"+1", 1}, {"1.5", 0}, {"1e+5", 1}, {"+", 0}}},
        {" ", {{"1 5", 0}, {" 1e5 ", 1}, {"1.5", 0}, {" ", 0}, {"1", 1}}},
        {"5", {{"15", 1}, {"1.5", 0}, {"5", 1}, {",5", 0}, {"1e5", 1}}},
        // A byte from 0x80 up is the point where it is the separator's first byte.
        {"\xA0", {{"1\xA0" "5", 1}, {"\xA0" "5", 1}, {"1\xA1" "5", 0}, {"1.5", 0}, {"1", 1}}},
        // Only the first byte of a longer separator counts.
        {",.", {{"1,5", 1}, {"1,.5", 0}, {"1.5", 0}, {"1,", 1}, {",5", 1}}},
        {"", {{"1", 1}, {"1.5", 0}, {",5", 0}, {"1e5", 1}, {"", 0}}},
    };
    for (const auto &c : cases) {
        ReportedSeparator reported(c.separator);
        for (const Case &t : c.texts)
            EXPECT_EQ(UtlLocaleIsValidFloat(t.text.c_str()), t.expected)
                << '"' << t.text << "\" with the separator \"" << c.separator << '"';
    }
}

#endif

}  // namespace
