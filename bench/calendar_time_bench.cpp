// The calendar time conversion against the C library's localtime, over a
// spread of times so that no one date is favoured.
#include <benchmark/benchmark.h>

#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

#include "morvex.h"

namespace {

constexpr int kStep = 86400 * 37 + 3917;

void ConvertToSystemTime_Utl(benchmark::State &state)
{
    UTL_SYSTEMTIME out;
    int time = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UtlConvertToSystemTime(time, &out));
        benchmark::ClobberMemory();
        time = (time + kStep) & 0x7fffffff;
    }
}

void ConvertToSystemTime_Localtime(benchmark::State &state)
{
    int time = 0;
    for (auto _ : state) {
        std::time_t t = time;
        benchmark::DoNotOptimize(std::localtime(&t));
        benchmark::ClobberMemory();
        time = (time + kStep) & 0x7fffffff;
    }
}

#ifndef _WIN32
// The reentrant form, which need not look at the time zone setting again
// (the Windows runtime has no such form).
void ConvertToSystemTime_LocaltimeR(benchmark::State &state)
{
    int time = 0;
    for (auto _ : state) {
        std::time_t t = time;
        std::tm parts;
        benchmark::DoNotOptimize(localtime_r(&t, &parts));
        benchmark::ClobberMemory();
        time = (time + kStep) & 0x7fffffff;
    }
}
BENCHMARK(ConvertToSystemTime_LocaltimeR)->Name("ConvertToSystemTime/localtime_r");
#endif

}  // namespace

BENCHMARK(ConvertToSystemTime_Utl)->Name("ConvertToSystemTime/UtlConvertToSystemTime");
BENCHMARK(ConvertToSystemTime_Localtime)->Name("ConvertToSystemTime/localtime");

BENCHMARK_MAIN();
