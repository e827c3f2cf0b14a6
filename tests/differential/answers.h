// The answer printer that both builds run: each family of exports generates
// its inputs from one seed, calls the library through its public header and
// prints one line per call, "Export|inputs|answer". The same seed gives the
// same inputs on both builds, so their outputs compare line by line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace answers {

// A fixed sequence of pseudo-random numbers (xorshift64*), the same on
// every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next();
    // 0 to bound - 1.
    std::uint32_t Below(std::uint32_t bound) { return Next() % bound; }
    // A text of up to maxPieces pieces, each a byte of `alphabet` or, one
    // time in four, one of the words of `words` (NULL-terminated).
    std::string Text(const char *alphabet, const char *const *words, std::uint32_t maxPieces);
    // Any bytes from 1 to 255.
    std::string Bytes(std::uint32_t maxLength);

private:
    std::uint64_t state_;
};

// Writes one answer line; the inputs and the answer are escaped so that
// every line holds printable bytes only.
void Print(const char *exportName, const std::string &inputs, const std::string &answer);
std::string Escaped(const std::string &text);
std::string Number(long long value);

// Each family prints `count` answers per export.
void BlockStrings(Random &random, int count);
void BlanksPadsQuotes(Random &random, int count);
void SecurityMasks(Random &random, int count);
void OptionParser(Random &random, int count);
void NumberSyntax(Random &random, int count);
void CalendarTime(Random &random, int count);
void ScaledIntegers(Random &random, int count);
void NameValidation(Random &random, int count);
void FileChecksums(Random &random, int count);
void DirectoryLookups(Random &random, int count);

}  // namespace answers
