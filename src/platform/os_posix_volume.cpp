// The volume services on Linux, on statvfs. A directory names its volume; as
// on Windows a file does not. A path from the root lies on the volume of its
// longest prefix that is a directory, as a Windows path lies on the volume
// of its drive.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "os.h"
#include "os_posix_path.h"
#include "os_posix_system_calls.h"

using platform::posix::systemCalls;

namespace {

bool IsDirectoryAt(const char *posix)
{
    struct stat status;
    if (systemCalls.stat(posix, &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// A prefix that names no directory one can reach. Any other failure to
// read a status (an I/O error, no memory) leaves the volume unknown, where
// passing over it would answer for the volume of a shorter prefix.
bool NamesNoDirectory(int error)
{
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == ELOOP ||
           error == ENAMETOOLONG;
}

// Cuts a path from the root back to its longest prefix that is a directory.
bool CutToExistingDirectory(char *posix)
{
    while (!IsDirectoryAt(posix)) {
        if (!NamesNoDirectory(errno))
            return false;
        char *slash = std::strrchr(posix, '/');
        if (slash == posix && posix[1] == '\0')
            return false;
        slash[slash == posix ? 1 : 0] = '\0';
    }
    return true;
}

// The directory that stands for the volume of path (nullptr: the current
// directory): a relative path must itself be a directory, a path from the
// root is cut back to its longest prefix that is one.
bool VolumeDirectory(const char *path, char (&posix)[platform::kPosixPathSize])
{
    if (!platform::ToPosixPath(path == nullptr ? "." : path, posix))
        return false;
    return posix[0] == '/' ? CutToExistingDirectory(posix) : IsDirectoryAt(posix);
}

std::optional<struct statvfs> VolumeFacts(const char *directory)
{
    struct statvfs facts;
    if (systemCalls.statvfs(directory, &facts) != 0)
        return std::nullopt;
    return facts;
}

}  // namespace

namespace platform {

// A path with a drive or share root names nothing here (ToPosixPath
// refuses it), so the root adds no volume of its own.
std::optional<std::uint64_t> VolumeFreeBytes(const char *path, const char *)
{
    char directory[kPosixPathSize];
    if (!VolumeDirectory(path, directory))
        return std::nullopt;
    std::optional<struct statvfs> facts = VolumeFacts(directory);
    if (!facts)
        return std::nullopt;
    return std::uint64_t{facts->f_bfree} * facts->f_frsize;
}

// A relative path, X:a and X:/a have no root of their own and are taken to
// lie on the current directory's volume, as on Windows; a path from the
// root names its own. Drive and share roots name nothing here.
std::optional<unsigned int> LongestNameComponent(const char *path, const char *root)
{
    const bool fromTheRoot = path != nullptr && (path[0] == '/' || path[0] == '\\');
    char directory[kPosixPathSize];
    if (root != nullptr && root[0] != '\0') {
        errno = ENOENT;
        return std::nullopt;
    }
    if (!VolumeDirectory(fromTheRoot ? path : nullptr, directory))
        return std::nullopt;
    std::optional<struct statvfs> facts = VolumeFacts(directory);
    if (!facts)
        return std::nullopt;
    return facts->f_namemax > 0xFFFFFFFFu ? 0xFFFFFFFFu
                                          : static_cast<unsigned int>(facts->f_namemax);
}

}  // namespace platform
