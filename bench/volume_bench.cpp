// The volume queries against the platform call a caller would make instead
// (statvfs on Linux, GetDiskFreeSpaceExA and GetVolumeInformationA on
// Windows). Nothing is cached between calls by design: each free-space call
// looks up the 64-bit query afresh, which these figures show.
#include <benchmark/benchmark.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/statvfs.h>
#endif

#include "bench_util.h"
#include "morvex.h"
#include "support/temp_dir.h"

namespace {

// The directory is made on the first call, shared by the benchmarks that ask for it, and destroyed
// at normal program exit, so it outlasts the runs.
const support::TempDir &Folder()
{
    static support::TempDir dir;
    return dir;
}

// The path is copied before the loop, which also keeps the creation of the directory out of the
// timing.
void GetDiskFreeSpace_Utl(benchmark::State &state)
{
    const std::string path = Folder().path();
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlGetDiskFreeSpace(path.c_str()));
}

void LongFilenameSupported_Utl(benchmark::State &state)
{
    const std::string path = Folder().path();
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlLongFilenameSupported(path.c_str()));
}

#ifdef _WIN32
// Asks about the fixed root of drive C, not about Folder() as the library's benchmark does.
void GetDiskFreeSpace_Platform(benchmark::State &state)
{
    for (auto _ : state) {
        ULARGE_INTEGER available, total, free;
        // The first output is what the calling user may still use, which quotas can lower; the
        // last is the free space of the whole volume, and that one is kept as the result.
        benchmark::DoNotOptimize(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
        benchmark::DoNotOptimize(free);
    }
}

void LongFilenameSupported_Platform(benchmark::State &state)
{
    for (auto _ : state) {
        DWORD longest = 0, flags;
        benchmark::DoNotOptimize(
            GetVolumeInformationA("C:\\", nullptr, 0, nullptr, &longest, &flags, nullptr, 0));
        // An 8.3 name takes at most 8 + 1 + 3 = 12 characters, so a longer limit means that long
        // names are supported.
        benchmark::DoNotOptimize(longest > 12);
    }
}
// main builds the benchmark names from these two, so each figure shows the call that this build
// really timed.
const char kPlatformName[] = "GetVolumeInformationA";
const char kFreeName[] = "GetDiskFreeSpaceExA";
#else
void GetDiskFreeSpace_Platform(benchmark::State &state)
{
    const std::string path = Folder().path();
    for (auto _ : state) {
        struct statvfs volume;
        benchmark::DoNotOptimize(statvfs(path.c_str(), &volume));
        // f_bfree counts units of f_frsize bytes: 1000 free units of 4096 bytes are 4096000 bytes.
        // It includes blocks reserved for privileged users, which f_bavail would leave out.
        benchmark::DoNotOptimize(volume.f_bfree * volume.f_frsize);
    }
}

void LongFilenameSupported_Platform(benchmark::State &state)
{
    const std::string path = Folder().path();
    for (auto _ : state) {
        struct statvfs volume;
        benchmark::DoNotOptimize(statvfs(path.c_str(), &volume));
        benchmark::DoNotOptimize(volume.f_namemax > 12);
    }
}
// One statvfs call answers both questions here, so the two names are the same.
const char kPlatformName[] = "statvfs";
const char kFreeName[] = "statvfs";
#endif

}  // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("GetDiskFreeSpace/UtlGetDiskFreeSpace", GetDiskFreeSpace_Utl);
    benchmark::RegisterBenchmark((std::string("GetDiskFreeSpace/") + kFreeName).c_str(),
                                 GetDiskFreeSpace_Platform);
    benchmark::RegisterBenchmark("LongFilenameSupported/UtlLongFilenameSupported",
                                 LongFilenameSupported_Utl);
    benchmark::RegisterBenchmark((std::string("LongFilenameSupported/") + kPlatformName).c_str(),
                                 LongFilenameSupported_Platform);
    return bench::RunBenchmarks(argc, argv);
}
