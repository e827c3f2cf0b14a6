// UtlDirectoryCreate against mkdir -p and std::filesystem::create_directories:
// 10,000 trees of depth 8 (a fresh top directory and seven below it, so
// 80,000 directories) in a fresh folder each round, and the system calls
// that each makes per tree. mkdir -p gets all 10,000 paths in one process,
// the case most in its favour. The machine is shared, so each case runs
// three times and the median counts. Run with "--create CONTENDER ROOT COUNT" the
// program only creates trees, for strace to count.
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
#include "processes.h"
#endif

namespace {

// Wine makes a directory a hundred times slower than Linux, so its runs make
// fewer trees to stay within a few minutes.
#ifdef _WIN32
constexpr int kTrees = 200;
#else
constexpr int kTrees = 10000;
#endif
constexpr int kCountedTrees = 1000;

std::string TreePath(const std::string &root, int tree)
{
    char path[64];
    std::snprintf(path, sizeof path, "t%05d", tree);
    std::string result = root + "/" + path;
    for (const char *level : {"a", "b", "c", "d", "e", "f", "g"})
        result += std::string("/") + level;
#ifdef _WIN32
    for (char &c : result)
        if (c == '/')
            c = '\\';
#endif
    return result;
}

bool CreateWithUtl(const std::string &root, int count)
{
    for (int i = 0; i < count; ++i)
        if (UtlDirectoryCreate(TreePath(root, i).c_str()) != 1)
            return false;
    return true;
}

bool CreateWithFilesystem(const std::string &root, int count)
{
    for (int i = 0; i < count; ++i) {
        std::error_code error;
        std::filesystem::create_directories(TreePath(root, i), error);
        if (error)
            return false;
    }
    return true;
}

#ifndef _WIN32
std::vector<std::string> MkdirCommand(const std::string &root, int count)
{
    std::vector<std::string> argv = {"mkdir", "-p"};
    for (int i = 0; i < count; ++i)
        argv.push_back(TreePath(root, i));
    return argv;
}

bool CreateWithMkdir(const std::string &root, int count)
{
    return bench::RunProgram(MkdirCommand(root, count));
}
#endif

using Create = bool (*)(const std::string &, int);

struct Contender {
    const char *name;
    Create create;
};

const Contender kContenders[] = {
    {"UtlDirectoryCreate", CreateWithUtl},
#ifndef _WIN32
    {"mkdir -p", CreateWithMkdir},
#endif
    {"std::filesystem::create_directories", CreateWithFilesystem},
};

#ifndef _WIN32
// System calls per tree: a run of kCountedTrees + 1 trees less a run of
// one, each in a fresh folder, so that starting the process does not count.
long CountedRun(const Contender &contender, int trees)
{
    support::TempDir dir;
    if (contender.create == CreateWithMkdir)
        return bench::CountSystemCalls(MkdirCommand(dir.path(), trees));
    return bench::CountSystemCalls(
        {bench::SelfPath(), "--create", contender.name, dir.path(), std::to_string(trees)});
}

double SystemCallsPerTree(const Contender &contender)
{
    long many = CountedRun(contender, kCountedTrees + 1);
    long one = CountedRun(contender, 1);
    if (many < 0 || one < 0)
        return -1;
    return static_cast<double>(many - one) / kCountedTrees;
}
#endif

void CreateTrees(benchmark::State &state, const Contender *contender)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            support::TempDir dir;
            state.ResumeTiming();
            bool created = contender->create(dir.path(), kTrees);
            state.PauseTiming();
            if (!created)
                state.SkipWithError("a tree was not created");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTrees);
#ifndef _WIN32
    // Counted once, not in every repetition.
    static std::map<const Contender *, double> counted;
    if (counted.count(contender) == 0)
        counted[contender] = SystemCallsPerTree(*contender);
    state.counters["syscalls per tree"] = counted[contender];
#endif
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--create") == 0) {
        for (const Contender &c : kContenders)
            if (std::strcmp(c.name, argv[2]) == 0)
                return c.create(argv[3], std::atoi(argv[4])) ? 0 : 1;
        return 2;
    }
    for (const Contender &c : kContenders)
        benchmark::RegisterBenchmark(
            (std::string("DirectoryCreate/") + c.name + "/" + std::to_string(kTrees) +
             " trees of depth 8")
                .c_str(),
            CreateTrees, &c)
            ->Apply(bench::FileSystemCase);
    return bench::RunBenchmarks(argc, argv);
}
