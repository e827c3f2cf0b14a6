// The destination of a copy on Linux, resolved once: each symlink of the
// last component is read and its target's directory opened relative to the
// directory that held the link, never by the whole path again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os_posix_copy_destination.h"
#include "os_posix_system_calls.h"

using platform::posix::systemCalls;

namespace platform {
namespace {

constexpr int kMostLinks = 40;  // as many as the kernel follows

void CloseKeepingErrno(int descriptor)
{
    int saved = errno;
    systemCalls.close(descriptor);
    errno = saved;
}

// Splits `path` (a buffer of kPosixPathSize) in place into the directory
// part, left in `path` ("." for none), and the last component, written to
// `name` ("." for none).
void Split(char *path, char (&name)[kPosixPathSize])
{
    char *slash = std::strrchr(path, '/');
    const char *last = slash != nullptr ? slash + 1 : path;
    std::strcpy(name, *last != '\0' ? last : ".");
    if (slash == nullptr)
        std::strcpy(path, ".");
    else
        slash[1] = '\0';
}

// Opens `path`'s directory relative to `at` and puts `path`'s last
// component into destination.name.
bool OpenDirectoryOf(int at, const char *path, CopyDestination &destination)
{
    char directory[kPosixPathSize];
    std::strcpy(directory, path);
    Split(directory, destination.name);
    destination.directory = systemCalls.openat(at, directory, O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    return destination.directory >= 0;
}

// The kernel's own view of a link's final target: it follows links with
// the protections of the system (fs.protected_symlinks) applied.
bool KernelTarget(const CopyDestination &destination, struct stat &target)
{
    int followed =
        systemCalls.openat(destination.directory, destination.name, O_PATH | O_CLOEXEC, 0);
    if (followed < 0)
        return false;
    bool known = systemCalls.fstat(followed, &target) == 0;
    CloseKeepingErrno(followed);
    return known;
}

bool Resolve(CopyDestination &destination)
{
    struct stat target {};
    for (int hops = 0;; ++hops) {
        if (systemCalls.fstatat(destination.directory, destination.name, &destination.status,
                    AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return false;
            // The kernel found the link's target a moment ago.
            if (hops > 0) {
                errno = EAGAIN;
                return false;
            }
            destination.exists = false;
            return true;
        }
        if (!S_ISLNK(destination.status.st_mode)) {
            destination.exists = true;
            // The links read here must lead where the kernel's own walk led.
            if (hops > 0 && (destination.status.st_dev != target.st_dev ||
                             destination.status.st_ino != target.st_ino)) {
                errno = EAGAIN;
                return false;
            }
            return true;
        }
        if (hops == 0 && !KernelTarget(destination, target))
            return false;
        if (hops == kMostLinks) {
            errno = ELOOP;
            return false;
        }
        char text[kPosixPathSize];
        ssize_t length = systemCalls.readlinkat(destination.directory, destination.name, text,
                                                sizeof text - 1);
        if (length < 0)
            return false;
        text[length] = '\0';
        int holder = destination.directory;
        bool opened = OpenDirectoryOf(holder, text, destination);
        CloseKeepingErrno(holder);
        if (!opened)
            return false;
    }
}

}  // namespace

bool ResolveCopyDestination(const char *path, CopyDestination &destination)
{
    if (!OpenDirectoryOf(AT_FDCWD, path, destination))
        return false;
    if (Resolve(destination))
        return true;
    CloseKeepingErrno(destination.directory);
    return false;
}

}  // namespace platform
