// The directory services on POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os.h"
#include "os_posix_path.h"
#include "os_posix_system_calls.h"

using platform::posix::systemCalls;

namespace platform {

bool EntryExists(const char *path)
{
    char posix[kPosixPathSize];
    return ToPosixPath(path, posix) && systemCalls.access(posix, F_OK) == 0;
}

bool IsDirectory(const char *path)
{
    char posix[kPosixPathSize];
    struct stat status;
    return ToPosixPath(path, posix) && systemCalls.stat(posix, &status) == 0 &&
           S_ISDIR(status.st_mode);
}

bool MakeDirectory(const char *path)
{
    char posix[kPosixPathSize];
    return ToPosixPath(path, posix) && systemCalls.mkdir(posix, 0777) == 0;
}

// POSIX has no drives: the current directory stands for drive 0, and it
// has to fit the same 260 bytes as on Windows.
bool DriveHasCurrentDirectory(int drive)
{
    if (drive != 0) {
        errno = ENOENT;
        return false;
    }
    char directory[kCurrentDirectorySize];
    return systemCalls.getcwd(directory, sizeof directory) != nullptr;
}

}  // namespace platform
