// The runtime's file services on POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os.h"
#include "posix_path.h"

namespace platform {
namespace {

// The kinds of entry as the Windows runtime reports them in st_mode.
constexpr unsigned int kModeRegular = 0x8000;
constexpr unsigned int kModeCharacter = 0x2000;
constexpr unsigned int kModeFifo = 0x1000;

// Keeps one kind flag plus the nine permission bits, so a regular file of mode 0100644 becomes
// 0x8000 | 0644 = 0x81A4; set-user-ID, set-group-ID and sticky bits are dropped.
unsigned int RuntimeMode(mode_t mode)
{
    unsigned int kind = kModeCharacter;  // devices and sockets alike
    if (S_ISDIR(mode))
        kind = kModeDirectory;
    else if (S_ISREG(mode))
        kind = kModeRegular;
    else if (S_ISFIFO(mode))
        kind = kModeFifo;
    return kind | (static_cast<unsigned int>(mode) & 0777);
}

}  // namespace

int _access(const char *path, int mode)
{
    char posixPath[kPosixPathSize];
    if (!ToPosixPath(path, posixPath))
        return -1;
    return access(posixPath, mode);
}

int _stat(const char *path, FileStatus *status)
{
    char posixPath[kPosixPathSize];
    if (!ToPosixPath(path, posixPath))
        return -1;
    struct stat st;
    // stat follows symbolic links, so RuntimeMode needs no case for them; on failure *status stays
    // untouched.
    if (stat(posixPath, &st) != 0)
        return -1;
    status->st_mode = RuntimeMode(st.st_mode);
    return 0;
}

int _mkdir(const char *path)
{
    char posixPath[kPosixPathSize];
    if (!ToPosixPath(path, posixPath))
        return -1;
    // The process's umask still clears bits from 0777.
    return mkdir(posixPath, 0777);
}

char *_getdcwd(int drive, char *buffer, int size)
{
    if (drive != 0) {
        errno = ENOENT;
        return nullptr;
    }
    // Checked here because glibc's getcwd allocates a buffer when given null, and a negative size
    // would turn into a huge std::size_t.
    if (buffer == nullptr || size <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    // A path that does not fit with its terminator gives nullptr and ERANGE.
    return getcwd(buffer, static_cast<std::size_t>(size));
}

}  // namespace platform
