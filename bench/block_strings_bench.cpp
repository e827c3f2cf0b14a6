// Building and splitting a block of the longest name and data against the C
// library calls a caller would write instead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench_util.h"
#include "morvex.h"

namespace {

// Every contender works on fixed strings built at program start and writes into local buffers that
// hold the longest name and data exactly. The strings reach the templates as pointer arguments, so
// one function body serves both the longest and the short case. Inputs are never changed, so a
// round needs no restoring copy. The joined blocks for splitting are made from the same names and
// data that the building cases use.
const std::string kName = bench::Text(32, "printer-");
const std::string kData = bench::Text(255, "queue=draft;");
// Texts that never reach the vector routes.
const std::string kShortName = bench::Text(8, "printer-");
const std::string kShortData = bench::Text(16, "queue=draft;");

template <const std::string *Name, const std::string *Data>
void BuildBlock_Utl(benchmark::State &state)
{
    // 32 bytes of name, the bar, 255 of data and the terminator make 289.
    char block[289];
    for (auto _ : state) {
        UtlBuildBlock(Name->c_str(), Data->c_str(), block);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
    }
}

void BuildBlock_Snprintf(benchmark::State &state)
{
    char block[289];
    for (auto _ : state) {
        // The precisions cap both parts, so the longest output is 288 characters and still fits
        // with its terminator.
        std::snprintf(block, sizeof block, "%.32s|%.255s", kName.c_str(), kData.c_str());
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
    }
}

template <const std::string *Name, const std::string *Data>
void BuildBlock_Strncat(benchmark::State &state)
{
    char block[289];
    for (auto _ : state) {
        // strncat appends at the current terminator, so the block must be emptied first; otherwise
        // each round would append to the last one's result.
        block[0] = '\0';
        std::strncat(block, Name->c_str(), 32);
        std::strcat(block, "|");
        // Each append searches for the end again: with the longest name, strcat passes 32 bytes
        // and this call 33. The limit leaves out the terminator, which strncat adds itself.
        std::strncat(block, Data->c_str(), 255);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
    }
}

// Must stay below the names and data: strings in one source file are initialised in order of
// definition.
const std::string kBlock = kName + "|" + kData;
const std::string kShortBlock = kShortName + "|" + kShortData;

template <const std::string *Block>
void SplitBlock_Utl(benchmark::State &state)
{
    char name[33];
    char data[256];
    for (auto _ : state) {
        UtlSplitBlock(Block->c_str(), name, data);
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
}

template <const std::string *Block>
void SplitBlock_Strchr(benchmark::State &state)
{
    char name[33];
    char data[256];
    for (auto _ : state) {
        const char *block = Block->c_str();
        const char *bar = std::strchr(block, '|');
        // Without a bar the whole text counts as the name and the data comes out empty. For the
        // short block the bar is at index 8.
        std::size_t length = bar != nullptr ? static_cast<std::size_t>(bar - block) : std::strlen(block);
        if (length > 32)
            length = 32;
        std::memcpy(name, block, length);
        // memcpy copies no terminator; the cap at 32 keeps this index inside name.
        name[length] = '\0';
        // This copy has no limit of its own: the part behind the first bar may be at most 255
        // bytes, which the longest block reaches exactly.
        std::strcpy(data, bar != nullptr ? bar + 1 : "");
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BuildBlock_Utl<&kName, &kData>)->Name("BuildBlock/UtlBuildBlock");
BENCHMARK(BuildBlock_Snprintf)->Name("BuildBlock/snprintf");
BENCHMARK(BuildBlock_Strncat<&kName, &kData>)->Name("BuildBlock/strncat+strcat");
// The 8+16 is plain text giving the name and data lengths, so it has to be changed along with
// kShortName and kShortData.
BENCHMARK(BuildBlock_Utl<&kShortName, &kShortData>)->Name("BuildBlock_short/UtlBuildBlock/8+16");
BENCHMARK(BuildBlock_Strncat<&kShortName, &kShortData>)->Name("BuildBlock_short/strncat+strcat/8+16");
BENCHMARK(SplitBlock_Utl<&kBlock>)->Name("SplitBlock/UtlSplitBlock");
BENCHMARK(SplitBlock_Strchr<&kBlock>)->Name("SplitBlock/strchr+memcpy+strcpy");
BENCHMARK(SplitBlock_Utl<&kShortBlock>)->Name("SplitBlock_short/UtlSplitBlock/8+16");
BENCHMARK(SplitBlock_Strchr<&kShortBlock>)->Name("SplitBlock_short/strchr+memcpy+strcpy/8+16");

BENCHMARK_MAIN();
