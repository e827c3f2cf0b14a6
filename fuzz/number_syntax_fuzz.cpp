// The number checks against the grammar they implement, written here as a
// plain descent over the text instead of a state table: blanks, a sign, the
// digits, the point, the exponent, trailing blanks, the end. The locale
// check follows the same grammar with the separator that the input chose
// (its first byte) in place of the point; a byte that is a blank, a digit or
// a sign stays what it is, and an empty separator allows no point.
#include <string>

#include "fuzz_input.h"
#include "morvex.h"
#include "system_settings.h"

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

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

std::size_t Sign(const std::string &text, std::size_t at)
{
    return at < text.size() && IsSign(text[at]) ? at + 1 : at;
}

bool IsPoint(char c, char point)
{
    return point != '\0' && c == point && !IsBlank(c) && !IsDigit(c) && !IsSign(c);
}

bool IsExponentLetter(char c, char point)
{
    return (c == 'e' || c == 'E') && !IsPoint(c, point);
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

bool DecimalText(const std::string &text, char point)
{
    std::size_t at = Sign(text, Run(text, 0, IsBlank));
    const std::size_t whole = at;
    at = Run(text, at, IsDigit);
    std::size_t digits = at - whole;
    if (at < text.size() && IsPoint(text[at], point)) {
        const std::size_t fraction = ++at;
        at = Run(text, at, IsDigit);
        digits += at - fraction;
    }
    if (digits == 0)
        return false;
    if (at == text.size())
        return true;
    if (!IsExponentLetter(text[at], point))
        return false;
    at = Sign(text, at + 1);
    const std::size_t exponent = at;
    at = Run(text, at, IsDigit);
    return at > exponent && Run(text, at, IsBlank) == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::size_t settings = fuzz::ChooseDecimalSeparator(bytes, size);
    fuzz::Fields fields(bytes + settings, size - settings);
    const std::string &text = fields[0];
    fuzz::Buffer buffer(text);
    fuzz::Require(UtlIsValidInt(buffer.data()) == (IntegerText(text) ? 1 : 0),
                  "integer check follows blanks, sign, digits, blanks", text);
    fuzz::Require(UtlIsValidFloat(buffer.data()) == (DecimalText(text, '.') ? 1 : 0),
                  "decimal check follows blanks, sign, mantissa, exponent, blanks", text);
    const char separator = fuzz::DecimalSeparator();
    fuzz::Require(UtlLocaleIsValidFloat(buffer.data()) == (DecimalText(text, separator) ? 1 : 0),
                  "the locale check follows the same grammar with the locale's separator", text,
                  "separator: \"" + fuzz::Escaped(std::string(1, separator)) + "\"");
    fuzz::Require(buffer.data() == text, "the checks only read", text);
    return 0;
}
