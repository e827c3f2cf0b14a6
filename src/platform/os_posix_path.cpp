#include <cerrno>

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
    std::size_t i = 0;
    for (; path[i] != '\0'; ++i) {
        if (i + 1 == kPosixPathSize) {
            errno = ENAMETOOLONG;
            return false;
        }
        posix[i] = path[i] == '\\' ? '/' : path[i];
    }
    posix[i] = '\0';
    return true;
}

}  // namespace platform
