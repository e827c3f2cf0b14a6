#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "numeric/expand_exponent.h"

namespace {

constexpr int kSize = 17;

struct Case {
    std::string text;
    const char *expansion;  // nullptr where it does not fit
};

// Expands into a buffer of kSize bytes with guard bytes after it.
std::string Expand(const std::string &text, int *length, int size = kSize)
{
    char out[kSize + 8];
    std::memset(out, '#', sizeof out);
    *length = ExpandExponent(text.c_str(), out, size);
    for (std::size_t i = static_cast<std::size_t>(size); i < sizeof out; ++i)
        EXPECT_EQ(out[i], '#') << "wrote past the buffer for " << text;
    return *length < 0 ? std::string() : std::string(out);
}

void Check(const Case &c)
{
    int length = 0;
    const std::string out = Expand(c.text, &length);
    if (c.expansion == nullptr) {
        EXPECT_EQ(length, -1) << c.text;
        return;
    }
    EXPECT_EQ(out, c.expansion) << c.text;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.expansion))) << c.text;
}

TEST(ExpandExponent, RewritesOneDigitMantissas)
{
    const Case cases[] = {
        {"1.5e2", "150"}, {"1.2345e2", "123.45"}, {"1.234500e+002", "123.4500"},
        {"5e3", "5000"}, {"5.e3", "5000"}, {"1.5e1", "15"}, {"9.99e2", "999"}, {"0.5e1", "05"},
        {"1.5e-1", "0.15"}, {"1.5e-3", "0.0015"}, {"5e-2", "0.05"}, {"5.e-1", "0.5"},
        {"1.50e-1", "0.150"}, {"1.5e0", "1.5"}, {"1.50e-0", "1.50"}, {"5.e0", "5."},
        {"1E2", "100"}, {"1e15", "1000000000000000"}, {"1e16", nullptr},
        {"1e-14", "0.00000000000001"}, {"1e-15", nullptr}, {"1.5e-14", nullptr},
        {"1.23456789012345e0", "1.23456789012345"}, {"1.234567890123456e0", nullptr},
        {"1.234567890123456e-1", nullptr}, {"1.234567890123456e1", nullptr},
    };
    for (const Case &c : cases)
        Check(c);
}

// Mantissas with a sign or blanks, several digits before the point or a
// point first expand to the number they write.
TEST(ExpandExponent, RewritesOtherMantissasByValue)
{
    const Case cases[] = {
        {"12e1", "120"}, {"-1.5e2", "-150"}, {".5e1", "5"}, {" 1.5e2", " 150"},
        {"+.5e-1", "+0.05"}, {"12.5e-1", "1.25"}, {"123e-5", "0.00123"}, {"123.45e1", "1234.5"},
        {"123.45e-2", "1.2345"}, {"123.45e-3", "0.12345"}, {"\t-12e2", "\t-1200"},
        {"-.5e0", "-.5"}, {"00.5e1", "005"}, {"-1e15", nullptr},
        {"e5", ""}, {"e0", ""}, {"e-3", "0.00"}, {"-e3", "-"}, {"-e-2", "-0.0"}, {"e-16", nullptr},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ExpandExponent, ReadsTheExponentAsAtoiDoes)
{
    const Case cases[] = {
        {"1e 2", "100"}, {"1e\t+2", "100"}, {"1e+2x", "100"}, {"1e2e3", "100"}, {"1e2 ", "100"},
        {"1e", "1"}, {"1e-", "1"}, {"1ex", "1"}, {"1e+-2", "1"}, {"1e0002", "100"},
        // Digits beyond the range of a 32-bit int never fit, even where
        // a smaller exponent would give an empty expansion.
        {"e2147483647", ""}, {"e2147483648", nullptr}, {"e-2147483648", nullptr},
        {"1e99999999999999999999", nullptr}, {"1e-2147483649", nullptr},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ExpandExponent, FitsTheSizeGiven)
{
    const struct {
        const char *text;
        int size, length;
    } cases[] = {
        {"1.5e2", 4, 3}, {"1.5e2", 3, -1}, {"1.5e-1", 5, 4}, {"1.5e-1", 4, -1},
        {"12345e0", 6, 5}, {"12345e0", 5, -1}, {"1e0", 1, -1}, {"e5", 1, 0}, {"1e1", 0, -1},
    };
    for (const auto &c : cases) {
        int length = 0;
        Expand(c.text, &length, c.size);
        EXPECT_EQ(length, c.length) << c.text << " in " << c.size;
    }
}

// The plain rewrite of a mantissa of one digit, a point and further digits,
// step by step as exponent notation is read back, kept here as the
// reference the expansion by value must agree with.
std::string PlainRewrite(const std::string &mantissa, int e)
{
    const std::size_t m = mantissa.size();
    if (e == 0)
        return mantissa;
    std::string out;
    if (e > 0) {
        out.push_back(mantissa[0]);
        for (std::size_t k = 1; k <= static_cast<std::size_t>(e); ++k)
            out.push_back(k + 1 < m ? mantissa[k + 1] : '0');
        if (static_cast<std::size_t>(e) + 2 < m) {
            out.push_back('.');
            out.append(mantissa, static_cast<std::size_t>(e) + 2);
        }
        return out;
    }
    out.append("0.");
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out.push_back(mantissa[0]);
    if (m > 2)
        out.append(mantissa, 2);
    return out;
}

TEST(ExpandExponent, AgreesWithThePlainRewriteOfOneDigitMantissas)
{
    const char *const further[] = {"", "0", "5", "25", "0001", "123456", "98765432101234"};
    for (const char *digits : further) {
        for (const char *point : {"", "."}) {
            if (*point == '\0' && *digits != '\0')
                continue;
            const std::string mantissa = std::string("7") + point + digits;
            for (int e = -17; e <= 17; ++e) {
                const std::string expected = PlainRewrite(mantissa, e);
                const bool fits = mantissa.size() <= 16 && expected.size() <= 16;
                const std::string text = mantissa + "e" + std::to_string(e);
                Check({text, fits ? expected.c_str() : nullptr});
            }
        }
    }
}

}  // namespace
