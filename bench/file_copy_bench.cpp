// UtlFileCopy against cp and std::filesystem::copy_file: 10,000 files of
// 4 KiB into a fresh folder each round, and (MORVEX_BENCH_BIG) one page-cached
// 1 GiB file and, on Linux, a sparse file of 5 GiB with 12 KiB of data, with
// the blocks its copy takes; with the system calls each makes per file. cp gets all files
// in one process, the case most in its favour; "cp -p" also keeps mode and
// modification time, as UtlFileCopy does. The machine is shared, so each case
// runs three times and the median counts. Run with "--copy CONTENDER FROM TO
// COUNT" the program only copies, for strace to count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "bench_util.h"
#include "morvex.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processes.h"
#endif

namespace {

// Wine copies a small file many times slower than Linux, so its runs copy
// fewer files to stay within a few minutes.
#ifdef _WIN32
constexpr int kSmallFiles = 500;
#else
constexpr int kSmallFiles = 10000;
#endif
constexpr int kCountedFiles = 1000;
constexpr std::size_t kSmallSize = 4096;
constexpr std::size_t kBigSize = std::size_t{1} << 30;
constexpr off_t kSparseSize = off_t{5} << 30;

std::string FileName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.dat", i);
    return name;
}

bool CopyWithUtl(const std::string &from, const std::string &to)
{
    return UtlFileCopy(from.c_str(), to.c_str()) == 1;
}

bool CopyWithFilesystem(const std::string &from, const std::string &to)
{
    std::error_code error;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                      error);
}

using CopyOne = bool (*)(const std::string &, const std::string &);

struct Contender {
    const char *name;
    CopyOne copy;                       // in this process, one file at a time
    std::vector<std::string> command;   // or one process for all files
};

const std::vector<Contender> &Contenders()
{
    static const std::vector<Contender> contenders = {
        {"UtlFileCopy", CopyWithUtl, {}},
#ifndef _WIN32
        {"cp", nullptr, {"cp"}},
        {"cp -p", nullptr, {"cp", "-p"}},
#endif
        {"std::filesystem::copy_file", CopyWithFilesystem, {}},
    };
    return contenders;
}

std::string Join(const std::string &dir, const std::string &name)
{
#ifdef _WIN32
    return dir + "\\" + name;
#else
    return dir + "/" + name;
#endif
}

#ifndef _WIN32
// The command line of a contender that copies in a process of its own.
std::vector<std::string> CopyCommand(const Contender &c, const std::string &from,
                                     const std::string &to, int count)
{
    std::vector<std::string> argv = c.command;
    for (int i = 0; i < count; ++i)
        argv.push_back(Join(from, FileName(i)));
    argv.push_back(to + "/");
    return argv;
}
#endif

bool CopyFiles(const Contender &c, const std::string &from, const std::string &to, int count)
{
#ifndef _WIN32
    if (c.copy == nullptr)
        return bench::RunProgram(CopyCommand(c, from, to, count));
#endif
    for (int i = 0; i < count; ++i)
        if (!c.copy(Join(from, FileName(i)), Join(to, FileName(i))))
            return false;
    return true;
}

// The source files, made once for all contenders.
const support::TempDir &SmallSources()
{
    static support::TempDir dir;
    static bool made = [] {
        const std::string bytes = bench::Text(kSmallSize, "small file contents\n");
        for (int i = 0; i < kSmallFiles; ++i)
            support::WriteFile(Join(dir.path(), FileName(i)), bytes);
        return true;
    }();
    (void)made;
    return dir;
}

const support::TempDir &BigSource()
{
    static support::TempDir dir;
    static bool made = [] {
        std::FILE *file = std::fopen(Join(dir.path(), FileName(0)).c_str(), "wb");
        const std::string block = bench::Text(1 << 20, "big file contents, page cached\n");
        for (std::size_t written = 0; file != nullptr && written < kBigSize; written += block.size())
            std::fwrite(block.data(), 1, block.size(), file);
        if (file != nullptr)
            std::fclose(file);
        return true;
    }();
    (void)made;
    return dir;
}

#ifndef _WIN32
// Three pieces of 4 KiB: at the start, in the middle and at the end.
const support::TempDir &SparseSource()
{
    static support::TempDir dir;
    static bool made = [] {
        int descriptor = open(Join(dir.path(), FileName(0)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string piece = bench::Text(4096, "sparse file data\n");
        for (off_t at : {off_t{0}, kSparseSize / 2, kSparseSize - 4096})
            if (pwrite(descriptor, piece.data(), piece.size(), at) != 4096)
                std::fprintf(stderr, "cannot write the sparse source\n");
        close(descriptor);
        return true;
    }();
    (void)made;
    return dir;
}

long CountedRun(const Contender &c, const std::string &from, int count)
{
    support::TempDir to;
    if (c.copy == nullptr)
        return bench::CountSystemCalls(CopyCommand(c, from, to.path(), count));
    return bench::CountSystemCalls(
        {bench::SelfPath(), "--copy", c.name, from, to.path(), std::to_string(count)});
}
#endif

void CopySmallFiles(benchmark::State &state, const Contender *c)
{
    const std::string from = SmallSources().path();
    for (auto _ : state) {
        state.PauseTiming();
        {
            support::TempDir to;
            state.ResumeTiming();
            bool copied = CopyFiles(*c, from, to.path(), kSmallFiles);
            state.PauseTiming();
            if (!copied)
                state.SkipWithError("a copy failed");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
    state.SetBytesProcessed(state.iterations() * kSmallFiles * static_cast<std::int64_t>(kSmallSize));
#ifndef _WIN32
    // Counted once, not in every repetition.
    static std::map<const Contender *, double> counted;
    if (counted.count(c) == 0) {
        long many = CountedRun(*c, from, kCountedFiles + 1);
        long one = CountedRun(*c, from, 1);
        counted[c] = many < 0 || one < 0 ? -1 : static_cast<double>(many - one) / kCountedFiles;
    }
    state.counters["syscalls per file"] = counted[c];
#endif
}

// Rounds of one copy of the file in `from` into a fresh folder; `look` sees
// the folder of each copy before it goes.
template <typename Look>
void CopyOneFile(benchmark::State &state, const Contender &c, const std::string &from, Look look)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            support::TempDir to;
            state.ResumeTiming();
            bool copied = CopyFiles(c, from, to.path(), 1);
            state.PauseTiming();
            if (!copied)
                state.SkipWithError("the copy failed");
            look(to.path());
        }
        state.ResumeTiming();
    }
}

void CopyBigFile(benchmark::State &state, const Contender *c)
{
    const std::string from = BigSource().path();
    CopyOneFile(state, *c, from, [](const std::string &) {});
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBigSize));
#ifndef _WIN32
    static std::map<const Contender *, double> counted;
    if (counted.count(c) == 0)
        counted[c] = static_cast<double>(CountedRun(*c, from, 1));
    state.counters["syscalls, whole process"] = counted[c];
#endif
}

#ifndef _WIN32
void CopySparseFile(benchmark::State &state, const Contender *c)
{
    double kibibytes = 0;
    CopyOneFile(state, *c, SparseSource().path(), [&](const std::string &to) {
        struct stat status {};
        stat(Join(to, FileName(0)).c_str(), &status);
        kibibytes = static_cast<double>(status.st_blocks) / 2;
    });
    state.counters["KiB of blocks in the copy"] = kibibytes;
}
#endif

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--copy") == 0) {
        for (const Contender &c : Contenders())
            if (std::strcmp(c.name, argv[2]) == 0)
                return CopyFiles(c, argv[3], argv[4], std::atoi(argv[5])) ? 0 : 1;
        return 2;
    }
    for (const Contender &c : Contenders())
        benchmark::RegisterBenchmark(
            (std::string("FileCopy/") + c.name + "/" + std::to_string(kSmallFiles) + " files of 4 KiB")
                .c_str(),
            CopySmallFiles, &c)
            ->Apply(bench::FileSystemCase);
    if (bench::BigCasesEnabled())
        for (const Contender &c : Contenders())
            benchmark::RegisterBenchmark((std::string("FileCopy/") + c.name + "/1 GiB").c_str(),
                                         CopyBigFile, &c)
                ->Apply(bench::FileSystemCase);
#ifndef _WIN32
    if (bench::BigCasesEnabled())
        for (const Contender &c : Contenders())
            benchmark::RegisterBenchmark(
                (std::string("FileCopy/") + c.name + "/5 GiB sparse, 12 KiB of data").c_str(),
                CopySparseFile, &c)
                ->Apply(bench::FileSystemCase);
#endif
    return bench::RunBenchmarks(argc, argv);
}
