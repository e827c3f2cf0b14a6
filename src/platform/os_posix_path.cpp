#include <cerrno>
#include <cstring>

#include "os_posix_path.h"

namespace platform {

bool ToPosixPath(const char *path, char (&posix)[kPosixPathSize])
{
    if (path == nullptr) {
        errno = EFAULT;
        return false;
    }
    if ((path[0] != '\0' && path[1] == ':') || (path[0] == '\\' && path[1] == '\\')) {
        errno = ENOENT;
        return false;
    }
    // Every service converts its path before its system call, so the bytes
    // are measured, copied and searched by the C library's block routines.
    const std::size_t length = strnlen(path, kPosixPathSize);
    if (length == kPosixPathSize) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(posix, path, length + 1);
    const char *const end = posix + length;
    for (char *p = posix; p != end; ++p) {
        p = static_cast<char *>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)));
        if (p == nullptr)
            break;
        *p = '/';
    }
    return true;
}

}  // namespace platform
