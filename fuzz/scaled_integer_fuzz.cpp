// Scaled integers both ways. Writing a value as text and reading it back
// gives the value; for a valid number text, the fit test agrees with exact
// arithmetic on whether the reading wraps, and a text that fits reads as
// the exact whole part of |x| * 10^decimals.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "morvex.h"

namespace {

const std::string kLimit = "4294967295";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A valid number text taken apart: its digits without the point, how many
// of them stand before the point, the exponent and whether it was written.
struct Number {
    std::string digits;
    long long before;
    long long exponent;
    bool hasExponent;
};

// Only for texts that UtlIsValidFloat accepts; false for an exponent too
// large to matter here (the expansion never fits then).
bool Parse(const std::string &text, Number &n)
{
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (text[at] == '+' || text[at] == '-')
        ++at;
    n = Number{std::string(), 0, 0, false};
    for (; at < text.size() && (IsDigit(text[at]) || text[at] == '.'); ++at) {
        if (text[at] == '.')
            n.before = static_cast<long long>(n.digits.size()) + 1;
        else
            n.digits += text[at];
    }
    n.before = n.before == 0 ? static_cast<long long>(n.digits.size()) : n.before - 1;
    if (at < text.size()) {
        n.hasExponent = true;
        ++at;
        const bool negative = text[at] == '-';
        if (text[at] == '+' || text[at] == '-')
            ++at;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            n.exponent = n.exponent * 10 + (text[at] - '0');
            if (n.exponent > 1000)
                return false;
        }
        if (negative)
            n.exponent = -n.exponent;
    }
    return true;
}

// The text's own count of decimals once the exponent has moved the point.
long long OwnDecimals(const Number &n)
{
    const long long after = static_cast<long long>(n.digits.size()) - (n.before + n.exponent);
    return after > 0 ? after : 0;
}

// The whole part of |x| * 10^decimals as decimal digits, without leading
// zeros ("" for 0).
std::string WholePart(const Number &n, long long decimals)
{
    std::string digits = n.digits;
    const long long shift = n.before + n.exponent + decimals - static_cast<long long>(digits.size());
    if (shift >= 0)
        digits.append(static_cast<std::size_t>(shift > 64 ? 64 : shift), '0');
    else
        digits.resize(-shift >= static_cast<long long>(digits.size()) ? 0 : digits.size() + shift);
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

bool Fits(const std::string &whole)
{
    return whole.size() < kLimit.size() || (whole.size() == kLimit.size() && whole <= kLimit);
}

unsigned Wrapped(const std::string &whole)
{
    unsigned value = 0;
    for (char c : whole)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

std::string Written(unsigned value, int decimals)
{
    std::string digits = std::to_string(value);
    const std::size_t d = static_cast<std::size_t>(decimals);
    if (d >= digits.size())
        digits = "0." + std::string(d - digits.size(), '0') + digits;
    else
        digits.insert(digits.size() - d, ".");
    return decimals == 0 ? digits + "0" : digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    if (size < 5)
        return 0;
    const int decimals = static_cast<signed char>(bytes[0]) % 18;
    const unsigned value = bytes[1] | bytes[2] << 8 | bytes[3] << 16 | static_cast<unsigned>(bytes[4]) << 24;
    fuzz::Fields fields(bytes + 5, size - 5);
    const std::string &text = fields[0];
    const std::string input = "decimals " + std::to_string(decimals) + ", value " +
                              std::to_string(value) + ", text " + fuzz::Escaped(text);

    // Value -> text -> value.
    const char *written = UtlULongToFloatString(value, decimals);
    if (decimals < 0 || decimals > 15) {
        fuzz::Require(written == nullptr, "decimals outside 0 to 15 give NULL", input);
    } else {
        fuzz::Require(written != nullptr && written == Written(value, decimals),
                      "a value is written with its decimals", input);
        const std::string copy = written;
        fuzz::Buffer back(copy);
        fuzz::Require(UtlFloatStringToULong(back.data(), decimals) == value,
                      "reading the text back with the same decimals gives the value", input);
        fuzz::Require(UtlFloatStringToULong(back.data(), -1) == (decimals == 0 ? value * 10u : value),
                      "reading it back at its own count of decimals gives the value", input);
        fuzz::Require(UtlIsValidFloat(back.data()) == 1, "the text is a valid number", input);
        fuzz::Require(UtlIsConvertibleFloatString(back.data(), decimals) == (decimals <= 10 ? 1 : 0),
                      "the text fits at its own decimals up to 10", input);
        fuzz::Require(UtlULongToFloatString(value, 16) == nullptr && copy == written,
                      "a refused call leaves the last text in place", input);
    }

    // Text -> value against exact arithmetic.
    fuzz::Buffer buffer(text);
    const int fits = UtlIsConvertibleFloatString(buffer.data(), decimals);
    const unsigned read = UtlFloatStringToULong(buffer.data(), decimals);
    fuzz::Require(buffer.data() == text, "the conversions only read", input);
    Number n;
    if (!UtlIsValidFloat(buffer.data())) {
        fuzz::Require(fits == 0, "an invalid text never fits", input);
        return 0;
    }
    if (!Parse(text, n))
        return 0;
    const long long scale = decimals < 0 ? OwnDecimals(n) : decimals;
    const std::string whole = WholePart(n, scale);
    if (decimals > 10) {
        fuzz::Require(fits == 0, "more than 10 decimals never fit", input);
    } else if (!n.hasExponent) {
        fuzz::Require(fits == (Fits(whole) ? 1 : 0), "the fit test agrees with exact arithmetic", input,
                      "whole part " + whole);
        fuzz::Require(read == Wrapped(whole), "the reading is the whole part modulo 2^32", input,
                      "whole part " + whole + ", read " + std::to_string(read));
    } else {
        // Exponent notation: both give 0 when the expansion does not fit;
        // otherwise the same rules hold.
        const bool expanded = read != 0 || fits != 0;
        if (expanded) {
            fuzz::Require(read == Wrapped(whole), "an expanded reading is the whole part modulo 2^32",
                          input, "whole part " + whole + ", read " + std::to_string(read));
            fuzz::Require(fits == (Fits(whole) ? 1 : 0) || Wrapped(whole) == 0,
                          "the fit test agrees with exact arithmetic", input, "whole part " + whole);
        }
    }
    if (fits == 1)
        fuzz::Require(Fits(whole) && read == Wrapped(whole), "a text that fits reads exactly", input,
                      "whole part " + whole + ", read " + std::to_string(read));
    return 0;
}
