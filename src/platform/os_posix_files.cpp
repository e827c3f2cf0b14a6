// The runtime's file services and the kernel's file copy on POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os.h"
#include "posix_path.h"

namespace platform {
namespace {

// The kinds of entry as the Windows runtime reports them in st_mode.
constexpr unsigned int kModeRegular = 0x8000;
constexpr unsigned int kModeCharacter = 0x2000;
constexpr unsigned int kModeFifo = 0x1000;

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

// Closes a descriptor without letting the close change errno.
void CloseKeepingErrno(int descriptor)
{
    int saved = errno;
    close(descriptor);
    errno = saved;
}

bool WriteAll(int descriptor, const char *bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t written = write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies what is left of from into to, through the kernel where it can
// and through a buffer where the kernel cannot copy between the two. Files
// whose size the kernel does not know (such as those of /proc) give no
// bytes to the kernel's copy at all, so a first empty answer is checked
// with a read.
bool CopyContent(int from, int to)
{
    for (bool first = true;; first = false) {
        ssize_t copied = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0) {
            if (first)
                break;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        break;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

constexpr char kPattern[] = ".morvex-copy-XXXXXX";

// The name of a new temporary file in the directory of target.
bool TemporaryBeside(const char *target, char *name)
{
    const char *slash = std::strrchr(target, '/');
    std::size_t dirLength = slash != nullptr ? static_cast<std::size_t>(slash - target) + 1 : 0;
    if (dirLength + sizeof kPattern > kPosixPathSize) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(name, target, dirLength);
    std::memcpy(name + dirLength, kPattern, sizeof kPattern);
    return true;
}

// Fills the new file from source and gives it the source's
// permission bits and modification time.
bool FillCopy(int source, const struct stat &sourceStatus, int copy)
{
    if (!CopyContent(source, copy))
        return false;
    if (fchmod(copy, sourceStatus.st_mode & 0777) != 0)
        return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, sourceStatus.st_mtim};
    return futimens(copy, times) == 0;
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
    return mkdir(posixPath, 0777);
}

char *_getdcwd(int drive, char *buffer, int size)
{
    if (drive != 0) {
        errno = ENOENT;
        return nullptr;
    }
    if (buffer == nullptr || size <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    return getcwd(buffer, static_cast<std::size_t>(size));
}

// The copy is written beside the destination and renamed over it, so a
// failure at any point leaves an existing destination as it was.
int CopyFileA(const char *existingPath, const char *newPath, int failIfExists)
{
    char from[kPosixPathSize], to[kPosixPathSize], temporary[kPosixPathSize];
    if (!ToPosixPath(existingPath, from) || !ToPosixPath(newPath, to) ||
        !TemporaryBeside(to, temporary))
        return 0;
    int source = open(from, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return 0;
    struct stat sourceStatus, targetStatus;
    bool usable = fstat(source, &sourceStatus) == 0;
    if (usable && !S_ISREG(sourceStatus.st_mode)) {
        errno = S_ISDIR(sourceStatus.st_mode) ? EISDIR : EINVAL;
        usable = false;
    }
    bool targetMissing = false;
    if (usable && stat(to, &targetStatus) == 0) {
        if (targetStatus.st_dev == sourceStatus.st_dev &&
            targetStatus.st_ino == sourceStatus.st_ino) {
            errno = EINVAL;  // the same file, under whatever name
            usable = false;
        } else if (failIfExists) {
            errno = EEXIST;
            usable = false;
        } else if (S_ISDIR(targetStatus.st_mode)) {
            errno = EISDIR;
            usable = false;
        }
    } else if (usable) {
        targetMissing = errno == ENOENT;
    }
    // With no old destination to keep whole, the copy goes straight to its
    // name and is removed again if it fails; that saves the rename, which
    // costs as much as copying a small file. A destination that appears in
    // the meantime sends the copy through the temporary file after all.
    const char *written = temporary;
    int copy = -1;
    if (targetMissing) {
        copy = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copy >= 0)
            written = to;
        else if (failIfExists)
            usable = false;
    }
    if (copy < 0 && usable)
        copy = mkostemp(temporary, O_CLOEXEC);
    if (copy < 0) {
        CloseKeepingErrno(source);
        return 0;
    }
    bool done = FillCopy(source, sourceStatus, copy);
    CloseKeepingErrno(source);
    if (close(copy) != 0)
        done = false;
    if (done && written == temporary)
        done = rename(temporary, to) == 0;
    if (!done) {
        int saved = errno;
        unlink(written);
        errno = saved;
    }
    return done ? 1 : 0;
}

}  // namespace platform
