/*
 * Pins down, by tables and random texts, how UtlULongToFloatString, UtlFloatStringToULong and
 * UtlIsConvertibleFloatString share one scale, in which 123.45 at two decimals is the integer
 * 12345. The tables fix single results, and the round trip feeds texts written by the first
 * function to the other two. The last test generates number texts together with their parts and
 * works out the scaled value from the parts. It expects the check to accept a text exactly when
 * that value fits 32 bits, and the conversion to give the value modulo 2^32. An exponent text that
 * ExpandExponent cannot fit into 17 bytes must give 0 from both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <initializer_list>
#include <string>
#include <vector>

#include "morvex.h"
#include "numeric/expand_exponent.h"

namespace {

TEST(ULongToFloatString, WritesTheValueWithItsDecimals)
{
    // With decimals of 0 the text still ends in ".0", which the round trip below has to allow for.
    const struct {
        unsigned int value;
        int decimals;
        const char *text;
    } cases[] = {
        {12345, 2, "123.45"}, {5, 3, "0.005"}, {123, 3, "0.123"}, {120, 5, "0.00120"},
        {100, 1, "10.0"}, {7, 0, "7.0"}, {0, 0, "0.0"}, {0, 2, "0.00"}, {10, 1, "1.0"},
        {4294967295u, 0, "4294967295.0"}, {4294967295u, 9, "4.294967295"},
        {4294967295u, 10, "0.4294967295"}, {4294967295u, 15, "0.000004294967295"},
        {1234567890, 5, "12345.67890"}, {1, 15, "0.000000000000001"}, {0, 15, "0.000000000000000"},
        {1000000000, 1, "100000000.0"},
    };
    for (const auto &c : cases) {
        const char *text = UtlULongToFloatString(c.value, c.decimals);
        ASSERT_NE(text, nullptr) << c.value << ", " << c.decimals;
        EXPECT_STREQ(text, c.text) << c.value << ", " << c.decimals;
    }
}

TEST(ULongToFloatString, ReusesOneBufferAndLeavesItOnARangeError)
{
    // This text has 17 characters, so with its NUL it covers bytes 0 to 17 of the buffer.
    const char *longest = UtlULongToFloatString(4294967295u, 15);
    ASSERT_NE(longest, nullptr);
    const char *shortest = UtlULongToFloatString(7, 0);
    EXPECT_EQ(shortest, longest);
    EXPECT_STREQ(longest, "7.0");
    // Byte 3 is the terminator of "7.0"; the bytes up to 17 held the longer text and must have
    // been cleared, not just cut off by a NUL.
    for (int i = 3; i < 18; ++i)
        EXPECT_EQ(shortest[i], '\0') << "byte " << i << " left from the longer text";

    for (int decimals : {16, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(UtlULongToFloatString(1, decimals), nullptr) << decimals;
    EXPECT_STREQ(shortest, "7.0");
}

struct ToULongCase {
    const char *text;
    int decimals;
    unsigned int value;
};

TEST(FloatStringToULong, CollectsDigitsAtTheScaleGiven)
{
    // Characters that are not digits are skipped, surplus places are cut without rounding, and
    // missing ones are filled with zeros. With -1 the scale follows from the text: "1.5 " gives
    // 150 because the blank counts as a second place. Results wrap at 2^32: "5" at ten decimals is
    // 50000000000, less 11 times 2^32, which is 2755359744. From 32 decimals on a whole number
    // gives 0, since 10^32 is a multiple of 2^32.
    const ToULongCase cases[] = {
        {"123.45", 2, 12345}, {"1.5", 3, 1500}, {"123", 2, 12300}, {"1.23456", 2, 123},
        {"1.50", -1, 150}, {"0.07", -1, 7}, {"12", -1, 12}, {"3.", -1, 3},
        {"1.5 ", -1, 150}, {"1.2.3", -1, 1230}, {"-1.5", 1, 15}, {" 1 2 ", 0, 12},
        {"1,234", 0, 1234}, {"", 2, 0}, {"abc", 0, 0}, {"9.99", 0, 9},
        {"4294967295", 0, 4294967295u}, {"4294967296", 0, 0}, {"5", 10, 2755359744u},
        {"1", 31, 2147483648u}, {"1", 32, 0}, {"1", 33, 0}, {"3", INT_MAX, 0}, {"0.5", INT_MAX, 0},
        {"1.5e2", 0, 150}, {"1.5e2", -1, 150}, {"2.5e-1", 2, 25}, {"1.234500e+002", 2, 12345},
        {"1.5e0", 1, 15}, {"1e16", 0, 0}, {"1e15", 0, 2764472320u}, {"e5", 3, 0},
        {"1.5e-3", -1, 15}, {"12e1", 0, 120}, {"-1.5e2", 0, 150}, {".5e1", 0, 5},
        {"1.234567890123456e0", 0, 0},
    };
    for (const ToULongCase &c : cases)
        EXPECT_EQ(UtlFloatStringToULong(c.text, c.decimals), c.value)
            << '"' << c.text << "\", " << c.decimals;
    EXPECT_EQ(UtlFloatStringToULong(nullptr, 2), 0u);
}

struct ConvertibleCase {
    const char *text;
    int decimals;
    int expected;
};

TEST(IsConvertibleFloatString, ComparesWithTheLimitAtTheScaleGiven)
{
    // The limit is 4294967295 after scaling, so at three decimals "4294967.2" passes as 4294967200
    // and "4294967.3" fails as 4294967300. Above ten decimals even "0" is refused. The sign does
    // not count, but a trailing blank without an exponent makes the text invalid.
    const ConvertibleCase cases[] = {
        {"4294967295", 0, 1}, {"4294967295", -1, 1}, {" 4294967295", 0, 1}, {"-4294967295", 0, 1},
        {"4294967295.9", 0, 1}, {"004294967295", 0, 1}, {"+0", 0, 1}, {".0", -1, 1},
        {"4294967296", 0, 0}, {"4294967296", -1, 0}, {"10000000000", -1, 0}, {"4294967295", 1, 0},
        {"42949672.95", 2, 1}, {"42949672.9", 2, 1}, {"42949672.96", 2, 0}, {"42949673", 2, 0},
        {"42949672", 2, 1}, {"4294967.3", 3, 0}, {"4294967.2", 3, 1}, {"4294967.3", -1, 1},
        {"0.4294967295", 10, 1}, {"0.05", 10, 1}, {"0", 10, 1}, {".4294967295", -1, 1},
        {"0.4294967296", 10, 0}, {"0.5", 10, 0}, {"1", 10, 0},
        {"1", 11, 0}, {"0", 11, 0}, {"abc", 0, 0}, {"1 ", 0, 0}, {"", 0, 0},
        {"4.294967295e9", 0, 1}, {"4.2e9", -1, 1}, {"4.3e9", -1, 0}, {"1.5e2", 7, 1},
        {"1.5e2", 8, 0}, {"1e15", 0, 0}, {"1e-14", 0, 1}, {"1e-15", 0, 0},
        {"-42.9496729e8", 0, 1}, {"429496.7296e4", 0, 0}, {".5e1", 9, 0},
        // More places in the text than the limit has digits: the full count
        // decides, as it does for the conversion.
        {"0.00000000001", -1, 1}, {"0.000000000004294967295", -1, 1},
        {"-0.000000000004294967295", -1, 1}, {"0.000000000004294967296", -1, 0},
        {"0.12345678901", -1, 0}, {"0.04294967295", -1, 1}, {"0.04294967296", -1, 0},
        {"1.00000000000", -1, 0}, {"4.294967295e-1", -1, 1}, {"4.2949672950e-1", -1, 0},
    };
    for (const ConvertibleCase &c : cases)
        EXPECT_EQ(UtlIsConvertibleFloatString(c.text, c.decimals), c.expected)
            << '"' << c.text << "\", " << c.decimals;
    EXPECT_EQ(UtlIsConvertibleFloatString(nullptr, 0), 0);
}

// Values of every length, with zeros inside and at the end, and the ends
// of the range.
std::vector<unsigned int> ValueClasses()
{
    std::vector<unsigned int> values = {0, 1, 7, 1000000001u, 2147483647u, 2147483648u,
                                        4294967294u, 4294967295u, 1234567890u, 4000000000u};
    // The counter needs 64 bits: the step after 10^9 is 10^10, which would wrap in 32 bits to a
    // value below the limit and keep the loop going.
    for (std::uint64_t p = 10; p <= 4294967295u; p *= 10) {
        values.push_back(static_cast<unsigned int>(p));
        values.push_back(static_cast<unsigned int>(p - 1));
        values.push_back(static_cast<unsigned int>(p + p / 2 + 3));
    }
    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i)
        values.push_back(static_cast<unsigned int>(random()));
    return values;
}

TEST(ScaledInteger, TextOfAValueConvertsBackToIt)
{
    for (unsigned int value : ValueClasses()) {
        for (int decimals = 0; decimals <= 15; ++decimals) {
            const char *written = UtlULongToFloatString(value, decimals);
            ASSERT_NE(written, nullptr);
            // The result lives in the buffer that the function reuses, so the text is copied
            // before further library calls.
            const std::string text = written;
            const std::string where = '"' + text + "\", " + std::to_string(decimals);
            EXPECT_EQ(UtlFloatStringToULong(text.c_str(), decimals), value) << where;
            // The text's own count is the same, but for the ".0" of no decimals.
            const unsigned int own = decimals == 0 ? value * 10u : value;
            // At no decimals the written zero counts as a place: 4294967295 becomes
            // "4294967295.0", read as 42949672950, which wraps to 4294967286.
            EXPECT_EQ(UtlFloatStringToULong(text.c_str(), -1), own) << where;
            EXPECT_EQ(UtlIsConvertibleFloatString(text.c_str(), decimals), decimals <= 10) << where;
            // Without decimals the tenfold value has to fit: 429496729 gives 4294967290, while
            // 429496730 would give 4294967300.
            EXPECT_EQ(UtlIsConvertibleFloatString(text.c_str(), -1),
                      decimals > 0 || value <= 429496729u) << where;
        }
    }
}

// A decimal number text as its parts were generated, and the scaled value
// it stands for, worked out from the parts rather than from the text.
struct Generated {
    std::string text;
    std::string digits;      // whole and fraction digits of the mantissa
    int wholeDigits = 0;     // how many of them stand before the point
    int fractionDigits = 0;
    int exponent = 0;
};

std::string Pick(std::mt19937 &random, std::initializer_list<const char *> choices)
{
    // A choice listed twice is twice as likely; the list must not be empty, as its size is the
    // divisor.
    return *(choices.begin() + random() % choices.size());
}

std::string RandomDigits(std::mt19937 &random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

Generated Generate(std::mt19937 &random)
{
    Generated g;
    std::string whole, fraction;
    if (random() % 2) {
        // Around the limit: its digits, or a neighbour's, split anywhere.
        const std::string near = Pick(random, {"4294967295", "4294967296", "4294967294", "429496729"});
        // The cut may fall at either end, leaving the whole part or the fraction without any of
        // these digits.
        const std::size_t cut = random() % (near.size() + 1);
        whole = std::string(random() % 3, '0') + near.substr(0, cut);
        fraction = near.substr(cut) + RandomDigits(random, static_cast<int>(random() % 3));
    } else {
        whole = RandomDigits(random, static_cast<int>(random() % 12));
        fraction = RandomDigits(random, static_cast<int>(random() % 14));
    }
    // A text without whole digits needs its point, so dropping the point can never leave it
    // without digits.
    const bool point = whole.empty() || random() % 3 != 0;
    if (!point)
        fraction.clear();
    // A lone "." would be no number, so it becomes ".5".
    if (whole.empty() && fraction.empty())
        fraction = "5";
    g.text = Pick(random, {"", "", " ", "\t "}) + Pick(random, {"", "", "+", "-"}) + whole +
             (point ? "." : "") + fraction;
    if (random() % 2) {
        // Exponents run from -18 to 18, far enough both ways for some expansions to exceed the
        // room they get.
        g.exponent = static_cast<int>(random() % 37) - 18;
        const std::string magnitude = std::to_string(g.exponent < 0 ? -g.exponent : g.exponent);
        std::string sign = g.exponent < 0 ? "-" : Pick(random, {"", "+"});
        // A trailing blank is generated just behind an exponent, because a plain "1 " is not
        // accepted as convertible.
        g.text += Pick(random, {"e", "E"}) + sign + std::string(random() % 2, '0') + magnitude +
                  Pick(random, {"", "", " "});
    }
    g.digits = whole + fraction;
    g.wholeDigits = static_cast<int>(whole.size());
    g.fractionDigits = static_cast<int>(fraction.size());
    return g;
}

// Two views of one product: the first tells whether it fits 32 bits, the second what a wrapping
// conversion must return.
struct Scaled {
    std::uint64_t saturated;  // the value, held at 2^40 once above it
    std::uint32_t modular;    // the value modulo 2^32
};

// The digits times 10^shift, cut to a whole number.
Scaled ScaleDigits(const std::string &digits, int shift)
{
    // The cap lies well above 2^32 - 1, and ten times the cap plus 9 still fits 64 bits. A value
    // that reaches it stays there, so a long text cannot wrap back into range.
    const std::uint64_t cap = std::uint64_t{1} << 40;
    Scaled s{0, 0};
    // A negative shift drops digits from the end: "12345" with -2 keeps three and gives 123. If it
    // drops more digits than there are, the count is negative, the loop does not run and the
    // result is 0.
    const int kept = static_cast<int>(digits.size()) + (shift < 0 ? shift : 0);
    for (int i = 0; i < kept; ++i) {
        s.saturated = std::min(cap, s.saturated * 10 + static_cast<unsigned>(digits[i] - '0'));
        s.modular = s.modular * 10u + static_cast<unsigned>(digits[i] - '0');
    }
    for (int i = 0; i < shift; ++i) {
        s.saturated = std::min(cap, s.saturated * 10);
        s.modular *= 10u;
    }
    return s;
}

TEST(ScaledInteger, ConvertibleExactlyWhenTheConversionDoesNotWrap)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(20261222);
    int compared = 0;
    for (int i = 0; i < 60000; ++i) {
        const Generated g = Generate(random);
        ASSERT_EQ(UtlIsValidFloat(g.text.c_str()), 1) << "generated \"" << g.text << '"';
        // Ranges from -1 to 10, the largest scale at which the check accepts anything.
        const int decimals = static_cast<int>(random() % 12) - 1;
        const std::string where = '"' + g.text + "\", " + std::to_string(decimals);

        // Sixteen characters are the most that the tables above let an expansion have: "1e15"
        // converts, while "1e16" gives 0.
        char expansion[17];
        if (g.text.find_first_of("eE") != std::string::npos &&
            ExpandExponent(g.text.c_str(), expansion, sizeof expansion) < 0) {
            EXPECT_EQ(UtlIsConvertibleFloatString(g.text.c_str(), decimals), 0) << where;
            EXPECT_EQ(UtlFloatStringToULong(g.text.c_str(), decimals), 0u) << where;
            continue;
        }
        // Where the point falls among the digits, and how many places the
        // plain text then has after it.
        const int point = g.wholeDigits + g.exponent;
        // For "1.5e-3" the point is at 1 - 3 = -2, so the two digits end 2 + 2 = 4 places behind
        // it, as in 0.0015. A point at or beyond the last digit leaves no places.
        const int places = std::max(static_cast<int>(g.digits.size()) - point, 0);
        const int scale = decimals < 0 ? places : decimals;
        // The shift is what the scale asks for beyond the digits at hand: "1.5e2" at one decimal
        // has its point at 3, so 3 + 1 - 2 = 2 zeros turn 15 into 1500.
        const Scaled expected = ScaleDigits(g.digits, point + scale - static_cast<int>(g.digits.size()));
        const bool fits = expected.saturated <= 0xFFFFFFFFu;

        EXPECT_EQ(UtlIsConvertibleFloatString(g.text.c_str(), decimals), fits ? 1 : 0) << where;
        EXPECT_EQ(UtlFloatStringToULong(g.text.c_str(), decimals), expected.modular) << where;
        ++compared;
    }
    // More than half of the texts must reach the comparison, or the test could pass mainly on
    // refused expansions.
    EXPECT_GT(compared, 30000);
}

}  // namespace
