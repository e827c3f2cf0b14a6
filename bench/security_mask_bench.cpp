// The mask letters over every mask and every byte: no C library routine does
// this work, so the figures stand alone.
#include <benchmark/benchmark.h>

#include "morvex.h"

namespace {

void MaskToChar(benchmark::State &state)
{
    for (auto _ : state)
        for (unsigned mask = 0; mask < 0x10000; mask += 257)
            benchmark::DoNotOptimize(UtlSecMapMaskToChar(static_cast<unsigned short>(mask)));
    state.SetItemsProcessed(state.iterations() * (0x10000 / 257 + 1));
}

void CharToMask(benchmark::State &state)
{
    for (auto _ : state)
        for (int letter = 0; letter < 256; ++letter)
            benchmark::DoNotOptimize(UtlSecMapCharToMask(static_cast<char>(letter)));
    state.SetItemsProcessed(state.iterations() * 256);
}

}  // namespace

BENCHMARK(MaskToChar)->Name("SecMapMaskToChar/UtlSecMapMaskToChar/256 masks");
BENCHMARK(CharToMask)->Name("SecMapCharToMask/UtlSecMapCharToMask/256 letters");

BENCHMARK_MAIN();
