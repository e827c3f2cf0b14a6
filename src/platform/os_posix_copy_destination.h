// Where a copy on Linux lands: the destination's directory, opened once,
// and its name there. Every later step of the copy goes through this
// directory descriptor, so a directory renamed or replaced by a link while
// the copy runs cannot send it elsewhere.
#pragma once

#include <sys/stat.h>

#include "os_posix_path.h"

namespace platform {

struct CopyDestination {
    int directory;                // O_PATH; the caller closes it
    char name[kPosixPathSize];    // one component, or "." for a path ending in '/'
    bool exists;
    struct stat status;           // of what the name held, when it exists
};

// Opens the directory of `path` and looks at its last component, following
// symlinks there as the kernel follows them (at most 40, with its
// protections), each to its target in the target's own directory. A link
// whose target does not exist fails with ENOENT: it is not written through.
// False, with errno set and nothing left open, when that fails.
bool ResolveCopyDestination(const char *path, CopyDestination &destination);

}  // namespace platform
