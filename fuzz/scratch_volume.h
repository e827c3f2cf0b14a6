// Where the file-system program makes its directory: a tmpfs of its own
// where the process may mount one, else a plain directory under TMPDIR.
#pragma once

#include <string>

namespace fuzz {

// Makes the directory and says on stderr which kind it is.
std::string MakeScratchDirectory();

// Removes it with all it holds.
void RemoveScratchDirectory(const std::string &path);

}  // namespace fuzz
