// The existence tests against the stat call a caller would make instead:
// an existing directory, a missing one, and a path without a drive letter
// (which UtlDriveExists answers without asking the file system). Linux has
// no drive letters, so there the drive case only finds that none exists.
#include <benchmark/benchmark.h>

#include <string>
#include <sys/stat.h>

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#endif

#include "morvex.h"
#include "support/temp_dir.h"

namespace {

const support::TempDir &Folder()
{
    static support::TempDir dir;
    return dir;
}

bool IsDirectoryByStat(const char *path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

void DirectoryExists_Utl(benchmark::State &state, bool existing)
{
    const std::string path = existing ? Folder().path() : Folder() / "missing";
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlDirectoryExists(path.c_str()));
}

void DirectoryExists_Stat(benchmark::State &state, bool existing)
{
    const std::string path = existing ? Folder().path() : Folder() / "missing";
    for (auto _ : state)
        benchmark::DoNotOptimize(IsDirectoryByStat(path.c_str()));
}

void DriveExists_Utl(benchmark::State &state, const char *path)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlDriveExists(path));
}

#ifdef _WIN32
// The runtime call that UtlDriveExists makes, and the kernel's own drive
// test, for what the drive letter costs on the platform.
void DriveExists_Getdcwd(benchmark::State &state)
{
    char buffer[261];
    for (auto _ : state)
        benchmark::DoNotOptimize(_getdcwd(3, buffer, 260));
}

void DriveExists_GetDriveType(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetDriveTypeA("C:\\"));
}
BENCHMARK(DriveExists_Getdcwd)->Name("DriveExists/_getdcwd/C:\\a");
BENCHMARK(DriveExists_GetDriveType)->Name("DriveExists/GetDriveTypeA/C:\\a");
#endif

}  // namespace

BENCHMARK_CAPTURE(DirectoryExists_Utl, existing, true)->Name("DirectoryExists/UtlDirectoryExists/existing");
BENCHMARK_CAPTURE(DirectoryExists_Stat, existing, true)->Name("DirectoryExists/stat/existing");
BENCHMARK_CAPTURE(DirectoryExists_Utl, missing, false)->Name("DirectoryExists/UtlDirectoryExists/missing");
BENCHMARK_CAPTURE(DirectoryExists_Stat, missing, false)->Name("DirectoryExists/stat/missing");
BENCHMARK_CAPTURE(DriveExists_Utl, drive, "C:\\a")->Name("DriveExists/UtlDriveExists/C:\\a");
BENCHMARK_CAPTURE(DriveExists_Utl, rooted, "\\a\\b")->Name("DriveExists/UtlDriveExists/\\a\\b");

BENCHMARK_MAIN();
