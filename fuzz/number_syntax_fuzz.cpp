// The number checks against the grammar they implement, written here as a
// plain descent over the text instead of a state table: blanks, a sign, the
// digits, the point, the exponent, trailing blanks, the end. In the C locale
// the locale check agrees with the "." check.
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "morvex.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t Run(const std::string &text, std::size_t at, bool (*in)(char))
{
    while (at < text.size() && in(text[at]))
        ++at;
    return at;
}

std::size_t Sign(const std::string &text, std::size_t at)
{
    return at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
}

bool IntegerText(const std::string &text)
{
    std::size_t at = Sign(text, Run(text, 0, IsBlank));
    const std::size_t digits = at;
    at = Run(text, at, IsDigit);
    if (at == digits)
        return false;
    return Run(text, at, IsBlank) == text.size();
}

bool DecimalText(const std::string &text)
{
    std::size_t at = Sign(text, Run(text, 0, IsBlank));
    const std::size_t whole = at;
    at = Run(text, at, IsDigit);
    std::size_t digits = at - whole;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = ++at;
        at = Run(text, at, IsDigit);
        digits += at - fraction;
    }
    if (digits == 0)
        return false;
    if (at == text.size())
        return true;
    if (text[at] != 'e' && text[at] != 'E')
        return false;
    at = Sign(text, at + 1);
    const std::size_t exponent = at;
    at = Run(text, at, IsDigit);
    return at > exponent && Run(text, at, IsBlank) == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("LC_ALL", "C", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::Fields fields(bytes, size);
    const std::string &text = fields[0];
    fuzz::Buffer buffer(text);
    fuzz::Require(UtlIsValidInt(buffer.data()) == (IntegerText(text) ? 1 : 0),
                  "integer check follows blanks, sign, digits, blanks", text);
    const int decimal = UtlIsValidFloat(buffer.data());
    fuzz::Require(decimal == (DecimalText(text) ? 1 : 0),
                  "decimal check follows blanks, sign, mantissa, exponent, blanks", text);
    fuzz::Require(UtlLocaleIsValidFloat(buffer.data()) == decimal,
                  "with the separator \".\" the locale check agrees with the decimal check", text);
    fuzz::Require(buffer.data() == text, "the checks only read", text);
    return 0;
}
