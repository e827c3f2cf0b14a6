/*
 * Starts child programs directly, without a shell, and reads back what strace counted for them.
 * CountSystemCalls puts strace and its options in front of the caller's words and passes the
 * longer list to RunProgram. RunProgram waits for the child, so the report is complete before it
 * is parsed.
 */
#include "processes.h"

#include <fstream>
#include <sstream>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

extern char **environ;

namespace bench {

bool RunProgram(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    // posix_spawnp gets no count and finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t child;
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status;
    if (waitpid(child, &status, 0) != child)
        return false;
    // A child killed by a signal has no exit status, so it counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long CountSystemCalls(const std::vector<std::string> &argv)
{
    // The process id keeps the reports of benchmarks running side by side apart.
    std::string report = std::filesystem::temp_directory_path() /
                         ("morvex-strace-" + std::to_string(getpid()) + ".txt");
    std::vector<std::string> traced = {"strace", "-f", "-c", "-o", report};
    traced.insert(traced.end(), argv.begin(), argv.end());
    bool ran = RunProgram(traced);
    // The summary ends with a line whose last word is "total"; the calls are
    // its fourth column.
    long calls = -1;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string w; words >> w;)
            columns.push_back(w);
        if (columns.size() >= 5 && columns.back() == "total")
            calls = std::stol(columns[3]);
    }
    std::filesystem::remove(report);
    return ran ? calls : -1;
}

std::string SelfPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

}  // namespace bench
