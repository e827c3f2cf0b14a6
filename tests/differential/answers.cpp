// Usage: morvex_answers [SEED [COUNT]]
#include "answers.h"

#include <cstdlib>

namespace answers {

// Three xor-shifts step the 64-bit state, and the upper half of a product is the result. A state
// of 0 would stay 0 for good; the constructor's + 1 makes seed 0 start from state 1.
std::uint32_t Random::Next()
{
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 2685821657736338717ull) >> 32);
}

// The alphabet must not be empty, since its size is the divisor in Below. With no words the
// one-in-four draw is skipped, so giving a word list shifts the draws that follow. A piece may be
// a whole word, so the text can be longer than maxPieces.
std::string Random::Text(const char *alphabet, const char *const *words, std::uint32_t maxPieces)
{
    std::uint32_t wordCount = 0;
    while (words != nullptr && words[wordCount] != nullptr)
        ++wordCount;
    const std::uint32_t alphabetSize = static_cast<std::uint32_t>(std::string(alphabet).size());
    std::string text;
    for (std::uint32_t pieces = Below(maxPieces + 1); pieces > 0; --pieces) {
        if (wordCount > 0 && Below(4) == 0)
            text += words[Below(wordCount)];
        else
            text += alphabet[Below(alphabetSize)];
    }
    return text;
}

std::string Random::Bytes(std::uint32_t maxLength)
{
    std::string text;
    // Adding 1 to 0..254 leaves out the NUL byte, so c_str() hands on the whole text.
    for (std::uint32_t n = Below(maxLength + 1); n > 0; --n)
        text += static_cast<char>(1 + Below(255));
    return text;
}

std::string Escaped(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that c >> 4 stays within 0..15 as an index: '|', the field separator, becomes
    // \x7C.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '|') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Number(long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

void Print(const char *exportName, const std::string &inputs, const std::string &answer)
{
    std::printf("%s|%s|%s\n", exportName, inputs.c_str(), answer.c_str());
}

}  // namespace answers

int main(int argc, char **argv)
{
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const int count = argc > 2 ? std::atoi(argv[2]) : 5000;
    answers::Random random(seed);
    // The families share one generator, so their order and the draws each one makes fix the inputs
    // of the families after it.
    answers::BlockStrings(random, count);
    answers::BlanksPadsQuotes(random, count);
    answers::SecurityMasks(random, count);
    answers::OptionParser(random, count);
    answers::NumberSyntax(random, count);
    answers::CalendarTime(random, count);
    answers::ScaledIntegers(random, count);
    answers::NameValidation(random, count);
    answers::FileChecksums(random, count);
    answers::DirectoryLookups(random, count);
    return 0;
}
