// The locale-dependent check with separators and failures that a machine's
// locales do not offer on demand.
#include <gtest/gtest.h>

#include <string>

#include "fake/fake_os.h"
#include "morvex.h"

namespace {

class LocaleQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::Reset();
        // The service hands on the first byte of the locale's separator.
        fake::os.DecimalSeparator = [this]() -> std::optional<char> {
            ++calls;
            if (failing)
                return std::nullopt;
            return separator.empty() ? '\0' : separator[0];
        };
    }
    void TearDown() override { fake::Reset(); }

    std::string separator = ".";
    bool failing = false;
    int calls = 0;
};

struct Case {
    std::string separator, text;
    int expected;
};

TEST_F(LocaleQuery, TheFirstByteOfTheSeparatorIsThePoint)
{
    const Case cases[] = {
        {",", "1,5", 1}, {",", ",5", 1}, {",", "1,", 1}, {",", "-1,5e3", 1},
        {",", "1.5", 0}, {",", "1,5.2", 0}, {",", "1,5,2", 0},
        {".", "1.5", 1}, {".", "1,5", 0},
        // Sign, blank and digit are classed before the point, so such a
        // separator never acts as one.
        {"+", "1+5", 0}, {"+", "+1", 1}, {"-", "-1", 1}, {"-", "1-5", 0},
        {" ", "1 5", 0}, {" ", " 1", 1}, {"5", "155", 1}, {"5", "1.5", 0},
        // A letter separator is the point and no longer opens an exponent.
        {"e", "1e5", 1}, {"e", "e5", 1}, {"e", "1e5e5", 0}, {"e", "1eE5", 1}, {"e", "1E5", 1},
        {"E", "1E5", 1}, {"E", "1e5", 1}, {"E", "1E5e3", 1}, {"E", "1E5E3", 0},
        // Of a separator of several bytes only the first is the point; the
        // others are bytes like any other.
        {"\xC2\xB7", "1\xC2" "5", 1}, {"\xC2\xB7", "1\xC2\xB7" "5", 0}, {"\xC2\xB7", "1.5", 0},
        {",,", "1,5", 1}, {",,", "1,,5", 0}, {"\xA0", "-\xA0" "5", 1}, {"\xFF", "1\xFF", 1},
        // An empty separator gives no point at all.
        {"", "1.5", 0}, {"", "15", 1}, {"", "1e5", 1},
    };
    for (const Case &c : cases) {
        separator = c.separator;
        EXPECT_EQ(UtlLocaleIsValidFloat(c.text.c_str()), c.expected)
            << "separator \"" << c.separator << "\", text \"" << c.text << '"';
    }
}

TEST_F(LocaleQuery, AFailingQueryRejectsEveryText)
{
    failing = true;
    for (const char *text : {"1", "1.5", "-1e5", ",5", "0"})
        EXPECT_EQ(UtlLocaleIsValidFloat(text), 0) << text;
    EXPECT_EQ(calls, 5);
}

TEST_F(LocaleQuery, AsksAgainOnEveryCall)
{
    const struct {
        const char *separator;
        int expected;
    } steps[] = {{",", 1}, {".", 0}, {",", 1}, {"e", 0}};
    int step = 0;
    for (const auto &s : steps) {
        separator = s.separator;
        EXPECT_EQ(UtlLocaleIsValidFloat("1,5"), s.expected) << "step " << step;
        EXPECT_EQ(calls, ++step);
    }
}

}  // namespace
