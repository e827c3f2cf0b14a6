// Inputs and switches shared by the benchmark programs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <string>

namespace bench {

// The big cases (a 1 GiB file and the like) take minutes; they run only when
// MORVEX_BENCH_BIG is set to a value other than 0.
inline bool BigCasesEnabled()
{
    const char *value = std::getenv("MORVEX_BENCH_BIG");
    return value != nullptr && value[0] != '\0' && std::string(value) != "0";
}

// A text of `length` bytes cycling through `alphabet`.
inline std::string Text(std::size_t length, const std::string &alphabet)
{
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = alphabet[i % alphabet.size()];
    return text;
}

// The file-system cases: wall time in milliseconds, and the median of three
// runs, since the machine is shared with other work.
inline void FileSystemCase(benchmark::internal::Benchmark *b)
{
    b->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

// What BENCHMARK_MAIN does, for programs that register their cases at run
// time.
inline int RunBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
