// The checksum's fold alone, each route of this processor and the slicing
// tables, over a small file's whole block (4 KiB), a buffer that stays in
// the L1 cache (32 KiB), the block that UtlFileCRC reads (64 KiB), one in
// the L2 cache (256 KiB) and one that comes from memory (64 MiB): what the
// fold costs apart from reading the file. A route this machine cannot run
// is skipped with a note.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "checksum/crc16_fast.h"

namespace {

void FoldAlone(benchmark::State &state, const char *route)
{
    Crc16Routine update = std::strcmp(route, "slicing") == 0 ? Crc16UpdateSlicing : nullptr;
    for (const Crc16FoldRoute &fold : Crc16FoldRoutes())
        if (std::strcmp(fold.name, route) == 0 && fold.width <= Crc16FoldWidth())
            update = fold.update;
    if (update == nullptr) {
        state.SkipWithError("this machine cannot run the route");
        return;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    std::uint16_t crc = 0;
    for (auto _ : state) {
        crc = update(crc, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(4 << 10)->Arg(32 << 10)->Arg(64 << 10)->Arg(256 << 10)->Arg(64 << 20);
}

}  // namespace

BENCHMARK_CAPTURE(FoldAlone, fold512, "fold512")->Apply(Sizes);
BENCHMARK_CAPTURE(FoldAlone, fold256, "fold256")->Apply(Sizes);
BENCHMARK_CAPTURE(FoldAlone, fold128, "fold128")->Apply(Sizes);
BENCHMARK_CAPTURE(FoldAlone, pmull, "pmull")->Apply(Sizes);
BENCHMARK_CAPTURE(FoldAlone, slicing, "slicing")->Apply(Sizes);

BENCHMARK_MAIN();
