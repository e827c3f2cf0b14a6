// Trimming, blank test, padding and unquoting against a plain model of each
// rule; trimming twice changes nothing more than trimming once.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "morvex.h"

namespace {

// The model for strip. For " a b\t" first is 1 and the last non-blank is at 3, so 3 - 1 + 1 = 3
// bytes are kept: "a b", with the inner space. A text of blanks only has no first position and
// must return early, since substr would throw on npos.
std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A wider set than the one Trimmed uses: "\n" counts as blank here, yet strip must leave it alone.
// An empty text is blank too.
bool AllBlank(const std::string &text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

std::string Unquoted(const std::string &text)
{
    // The size test keeps a lone quote, which is both front and back, from passing as a pair. Only
    // one pair goes: ""a"" becomes "a" with its inner quotes.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::Fields fields(bytes, size);
    const std::string &text = fields[0];

    fuzz::Buffer stripped(text);
    fuzz::Require(UtlStripBlanks(stripped.data()) == stripped.data(), "strip returns its argument",
                  text);
    fuzz::Require(stripped.data() == Trimmed(text), "strip removes spaces and tabs at both ends",
                  text, "got: " + fuzz::Escaped(stripped.data()));
    // A copy, because the second call works in the same buffer.
    const std::string once = stripped.data();
    UtlStripBlanks(stripped.data());
    fuzz::Require(stripped.data() == once, "stripping again changes nothing", text);

    fuzz::Buffer blank(text);
    fuzz::Require(UtlIsBlankStr(blank.data()) == (AllBlank(text) ? 1 : 0),
                  "blank test: empty or only space, tab, LF, VT, FF, CR", text);
    fuzz::Require(blank.data() == text, "blank test leaves the text alone", text);

    // Padding: the length comes from the second field, the pad byte from
    // the third; the buffer holds exactly length + 1 bytes, or the text.
    const std::string &lengthField = fields[1];
    unsigned length = 0;
    // Up to two bytes, high byte first: 0x01 0x2C gives 300, a single 0x41 gives 65, an empty
    // field 0. The remainder then keeps the length below 2048, so 0x09 0x00, 2304, becomes 256.
    for (std::size_t i = 0; i < lengthField.size() && i < 2; ++i)
        length = length * 256 + static_cast<unsigned char>(lengthField[i]);
    length %= 2048;
    const char pad = fields[2].empty() ? ' ' : fields[2][0];
    fuzz::Buffer padded(text, length + 1);
    fuzz::Require(UtlPadStr(padded.data(), length, pad) == padded.data(), "pad returns its argument",
                  text);
    // substr stops at the end of the text, so want is never longer than length and the subtraction
    // below cannot wrap. "abc" with pad * gives "abc**" for length 5 and "ab" for length 2.
    std::string want = text.substr(0, length);
    want.append(length - want.size(), pad);
    // The comparison covers just length bytes, so the NUL behind them is checked on its own;
    // without that an uncut text would pass.
    fuzz::Require(std::memcmp(padded.data(), want.data(), length) == 0 && padded.data()[length] == '\0',
                  "pad gives exactly length bytes: the text cut or padded", text,
                  "length " + std::to_string(length));

    fuzz::Buffer quoted(text);
    UtlStripQuotesStr(quoted.data());
    fuzz::Require(quoted.data() == Unquoted(text), "unquote removes one enclosing pair of \"", text,
                  "got: " + fuzz::Escaped(quoted.data()));
    return 0;
}
