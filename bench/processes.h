// Running other programs from a benchmark (Linux only): the command-line
// tools that the library is compared with, and strace to count the system
// calls that each contender makes.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs argv[0] (looked up in PATH) with its arguments and waits for it;
// true when it exits with 0.
bool RunProgram(const std::vector<std::string> &argv);

// The system calls that the program makes, its children included, as
// strace -f -c counts them; -1 when strace is missing or the program fails.
long CountSystemCalls(const std::vector<std::string> &argv);

// This program's own file, for running it again in a helper mode.
std::string SelfPath();

}  // namespace bench
