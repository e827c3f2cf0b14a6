// The option parser over lines of 1 KiB and 1 MiB mixing flags, values,
// quoted values and plain words, against a word splitter made of strspn,
// strcspn, strchr and memmove that hands the same letters to the same
// callback and keeps the same words.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "morvex.h"

namespace {

constexpr char kSpec[] = "ab:c::";

int UTL_CALL CountLetter(char, char *value, unsigned int)
{
    benchmark::DoNotOptimize(value);
    return 1;
}

std::string CommandLine(std::size_t length)
{
    const std::string unit = "/ab value word 'two words' /c x.txt ";
    std::string line;
    while (line.size() + unit.size() <= length)
        line += unit;
    line.append(length - line.size(), 'w');
    return line;
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1 << 10)->Arg(1 << 20)->Complexity(benchmark::oN);
}

// The line is rewritten in place, so each round starts from a fresh copy;
// both contenders pay for that copy alike.
void ParseOptions_Utl(benchmark::State &state)
{
    const std::string input = CommandLine(static_cast<std::size_t>(state.range(0)));
    std::string line = input;
    for (auto _ : state) {
        std::memcpy(line.data(), input.c_str(), input.size() + 1);
        benchmark::DoNotOptimize(UtlParseOptions(line.data(), kSpec, CountLetter, 0));
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void SplitWords(char *line)
{
    const char *blanks = " \t\n\v\f\r";
    char *read = line;
    char *kept = line;
    while (*read != '\0') {
        std::size_t run = std::strspn(read, blanks);
        std::memmove(kept, read, run);
        kept += run;
        read += run;
        std::size_t word = std::strcspn(read, blanks);
        if (word == 0)
            break;
        if (read[0] == '/') {
            for (std::size_t i = 1; i < word; ++i) {
                const char *found = std::strchr(kSpec, read[i]);
                if (found != nullptr && found[1] == ':') {
                    char *value = read + i + 1;
                    if (*value == '\0' || i + 1 == word)
                        value = read + word + std::strspn(read + word, blanks);
                    std::size_t length = std::strcspn(value, blanks);
                    if (value[length] != '\0')
                        value[length++] = '\0';
                    CountLetter(read[i], value, 0);
                    read = value + length;
                    word = 0;
                    break;
                }
                CountLetter(read[i], nullptr, 0);
            }
            read += word;
            continue;
        }
        std::memmove(kept, read, word);
        kept += word;
        read += word;
    }
    *kept = '\0';
}

void ParseOptions_Libc(benchmark::State &state)
{
    const std::string input = CommandLine(static_cast<std::size_t>(state.range(0)));
    std::string line = input;
    for (auto _ : state) {
        std::memcpy(line.data(), input.c_str(), input.size() + 1);
        SplitWords(line.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ParseOptions_Utl)->Name("ParseOptions/UtlParseOptions")->Apply(Sizes);
BENCHMARK(ParseOptions_Libc)->Name("ParseOptions/strspn+strcspn+strchr")->Apply(Sizes);

BENCHMARK_MAIN();
