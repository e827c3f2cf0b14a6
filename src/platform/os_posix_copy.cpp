// The file copy on Linux, as cp and the Windows copy behave. The
// destination's own rights decide: a file the caller may not write is not
// replaced. An existing destination is replaced whole, by a complete new
// file renamed over it, only where that keeps everything the old one had
// (a regular file with one name, no extended attributes, an owner and group
// the new file can be given); elsewhere it is written in place, which keeps
// its other names and its owner. A missing destination is filled while it
// has no name and then linked to its name, which fails rather than replaces
// when the name appeared meanwhile; so a copy that fails removes nothing it
// did not create, and no half-written file ever carries the name.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "copy_data.h"
#include "os.h"
#include "posix_path.h"

namespace platform {
namespace {

using Path = char[kPosixPathSize];

void CloseKeepingErrno(int descriptor)
{
    int saved = errno;
    close(descriptor);
    errno = saved;
}

void UnlinkKeepingErrno(const char *path)
{
    int saved = errno;
    unlink(path);
    errno = saved;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Directories and devices are neither copied nor copied over.
bool RefuseUnlessRegular(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return true;
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return false;
}

// Appends text to path at its length `used`; false (ENAMETOOLONG) when it
// does not fit.
bool Append(Path &path, std::size_t used, const char *text)
{
    std::size_t length = std::strlen(text);
    if (used + length >= kPosixPathSize) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(path + used, text, length + 1);
    return true;
}

// The length of the directory part of path, with its final '/'; 0 for a
// bare name.
std::size_t DirectoryLength(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash != nullptr ? static_cast<std::size_t>(slash - path) + 1 : 0;
}

void DirectoryOf(const char *path, Path &directory)
{
    std::size_t length = DirectoryLength(path);
    if (length == 0) {
        std::strcpy(directory, ".");
        return;
    }
    std::memcpy(directory, path, length);
    directory[length] = '\0';
}

// The file that path names once the links of its last component are
// followed, as the kernel follows them (at most 40).
bool FollowFinalLinks(const char *path, Path &real, bool &wasLink)
{
    std::strcpy(real, path);
    wasLink = false;
    for (int hops = 0;; ++hops) {
        Path target;
        ssize_t length = readlink(real, target, sizeof target - 1);
        if (length < 0)
            return errno == EINVAL;  // no link: the name itself
        if (hops == 40) {
            errno = ELOOP;
            return false;
        }
        wasLink = true;
        target[length] = '\0';
        std::size_t keep = target[0] == '/' ? 0 : DirectoryLength(real);
        if (!Append(real, keep, target))
            return false;
    }
}

// A name beside the others in directory that nothing else uses: the
// process, a count and the clock make it; taken names are skipped.
constinit std::atomic<unsigned int> namesMade{0};

void FormatHex(char *out, unsigned long long value)
{
    for (int i = 15; i >= 0; --i, value >>= 4)
        out[i] = "0123456789abcdef"[value & 15];
    out[16] = '\0';
}

bool TemporaryName(const char *directory, Path &name)
{
    std::size_t used = std::strlen(directory);
    if (!Append(name, 0, directory) || !Append(name, used, "/.morvex-copy-"))
        return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long unique = static_cast<unsigned long long>(getpid()) << 40 ^
                                static_cast<unsigned long long>(now.tv_nsec) << 12 ^
                                namesMade.fetch_add(1, std::memory_order_relaxed);
    char hex[17];
    FormatHex(hex, unique);
    return Append(name, std::strlen(name), hex);
}

// The new file: unnamed where the file system allows it, else a named
// temporary that mkostemp makes. `name` is empty for an unnamed one.
struct NewFile {
    int descriptor;
    Path name;
};

// NotKept: the old file cannot be replaced whole without losing something
// of it. NameTaken: a missing destination appeared while it was copied.
enum class Outcome { Done, Failed, NotKept, NameTaken };

bool UnnamedFilesUnsupported(int error)
{
    // EISDIR: a kernel that predates O_TMPFILE takes it for O_DIRECTORY.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool CreateNewFile(const char *directory, NewFile &file)
{
    file.name[0] = '\0';
    file.descriptor = open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file.descriptor >= 0)
        return true;
    if (!UnnamedFilesUnsupported(errno))
        return false;
    Path pattern;
    if (!Append(pattern, 0, directory) || !Append(pattern, std::strlen(pattern), "/.morvex-copy-XXXXXX"))
        return false;
    file.descriptor = mkostemp(pattern, O_CLOEXEC);
    if (file.descriptor < 0)
        return false;
    std::strcpy(file.name, pattern);
    return true;
}

// Closes the new file; a named one loses its temporary name, whether or
// not it got its final one.
bool CloseNewFile(NewFile &file)
{
    bool closed = close(file.descriptor) == 0;
    if (file.name[0] != '\0')
        UnlinkKeepingErrno(file.name);
    return closed;
}

void FormatDecimal(char *out, int value)
{
    char digits[12];
    int count = 0;
    do
        digits[count++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) > 0);
    while (count > 0)
        *out++ = digits[--count];
    *out = '\0';
}

// Gives the unnamed file a name; fails (EEXIST) where the name is taken.
bool LinkUnnamed(int descriptor, const char *name)
{
    if (linkat(descriptor, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0)
        return true;
    // Without the right to link by descriptor, the link of /proc does it.
    if (errno != ENOENT && errno != EPERM)
        return false;
    char proc[32] = "/proc/self/fd/";
    FormatDecimal(proc + std::strlen(proc), descriptor);
    return linkat(AT_FDCWD, proc, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
}

// Links the named temporary to its final name, which must still be free;
// a file system without hard links gets a rename that will not replace,
// after which the temporary has no name left to remove.
bool LinkNamed(NewFile &file, const char *name)
{
    if (link(file.name, name) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return false;
    if (renameat2(AT_FDCWD, file.name, AT_FDCWD, name, RENAME_NOREPLACE) != 0)
        return false;
    file.name[0] = '\0';
    return true;
}

// The source's content, permission bits and modification time.
bool Fill(int source, const struct stat &sourceStatus, int copy)
{
    if (!CopyFileData(source, sourceStatus, copy))
        return false;
    if (fchmod(copy, sourceStatus.st_mode & 0777) != 0)
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, sourceStatus.st_mtim};
    return futimens(copy, times) == 0;
}

Outcome CreateMissing(int source, const struct stat &sourceStatus, const char *to)
{
    Path directory;
    DirectoryOf(to, directory);
    NewFile file;
    if (!CreateNewFile(directory, file))
        return Outcome::Failed;
    bool done = Fill(source, sourceStatus, file.descriptor);
    bool taken = false;
    if (done) {
        done = file.name[0] == '\0' ? LinkUnnamed(file.descriptor, to) : LinkNamed(file, to);
        taken = !done && errno == EEXIST;
    }
    // A close that fails may be a network file system's last word on the
    // data: the name made just before goes again.
    if (!CloseNewFile(file) && done) {
        UnlinkKeepingErrno(to);
        done = false;
    }
    return done ? Outcome::Done : taken ? Outcome::NameTaken : Outcome::Failed;
}

// Only a file with one name and no extended attributes (access lists,
// security labels, capabilities) loses nothing when a new file takes its
// place; its owner and group are given to the new file below.
bool ReplaceableWhole(int descriptor, const struct stat &status)
{
    ssize_t attributes = flistxattr(descriptor, nullptr, 0);
    return status.st_nlink == 1 && (attributes == 0 || (attributes < 0 && errno == ENOTSUP));
}

// A new file renamed over `real`: NotKept where it cannot have the old
// file's owner and group, where the directory takes no new file or
// refuses the rename, or where the name the new file needs beside the old
// one would make too long a path; the old file is then as it was.
Outcome ReplaceWhole(int source, const struct stat &sourceStatus, const char *real,
                     const struct stat &old)
{
    Path directory;
    DirectoryOf(real, directory);
    NewFile file;
    if (!CreateNewFile(directory, file))
        return errno == EACCES || errno == EPERM ? Outcome::NotKept : Outcome::Failed;
    struct stat made;
    if (fstat(file.descriptor, &made) != 0 ||
        ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
         fchown(file.descriptor, old.st_uid, old.st_gid) != 0)) {
        CloseNewFile(file);
        return Outcome::NotKept;
    }
    Outcome outcome = Fill(source, sourceStatus, file.descriptor) ? Outcome::Done : Outcome::Failed;
    Path named;
    if (outcome == Outcome::Done && file.name[0] == '\0') {
        // A name for the instant before the rename: taken names are skipped.
        int tries = 0;
        bool linked;
        do
            linked = TemporaryName(directory, named) && LinkUnnamed(file.descriptor, named);
        while (!linked && errno == EEXIST && ++tries < 100);
        if (linked)
            std::strcpy(file.name, named);
        else
            outcome = errno == ENAMETOOLONG ? Outcome::NotKept : Outcome::Failed;
    }
    // Closed before it takes the old file's place: a close that fails (a
    // network file system's last word on the data) leaves the old file.
    if (close(file.descriptor) != 0 && outcome == Outcome::Done)
        outcome = Outcome::Failed;
    if (outcome == Outcome::Done && rename(file.name, real) != 0)
        outcome = errno == EPERM || errno == EACCES ? Outcome::NotKept : Outcome::Failed;
    if (outcome != Outcome::Done && file.name[0] != '\0')
        UnlinkKeepingErrno(file.name);
    return outcome;
}

// The old file emptied and filled again: its names, owner and attributes
// stay. Only the owner may set the mode bits and the time, so another
// owner's file keeps its own bits and the time of the write.
bool WriteInPlace(int source, const struct stat &sourceStatus, int descriptor)
{
    if (ftruncate(descriptor, 0) != 0 || !CopyFileData(source, sourceStatus, descriptor))
        return false;
    if (fchmod(descriptor, sourceStatus.st_mode & 0777) != 0 && errno != EPERM)
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, sourceStatus.st_mtim};
    return futimens(descriptor, times) == 0 || errno == EPERM;
}

// The destination, opened for writing, which this closes: whether the
// caller may write it was the kernel's answer to that open, following links
// as it protects them.
bool CopyOver(int source, const struct stat &sourceStatus, const char *to, int descriptor)
{
    struct stat old;
    bool done = fstat(descriptor, &old) == 0 && RefuseUnlessRegular(old);
    if (done && SameFile(old, sourceStatus)) {
        errno = EINVAL;
        done = false;
    }
    if (!done) {
        CloseKeepingErrno(descriptor);
        return false;
    }
    // A link is followed: its target is replaced in its own directory.
    Path real;
    bool wasLink;
    struct stat found;
    Outcome outcome = Outcome::NotKept;
    if (ReplaceableWhole(descriptor, old) && FollowFinalLinks(to, real, wasLink) &&
        (!wasLink || (stat(real, &found) == 0 && SameFile(found, old))))
        outcome = ReplaceWhole(source, sourceStatus, real, old);
    if (outcome != Outcome::NotKept) {
        // Nothing was written through this descriptor: its close has
        // nothing to tell about a file that is no longer there.
        CloseKeepingErrno(descriptor);
        return outcome == Outcome::Done;
    }
    done = WriteInPlace(source, sourceStatus, descriptor);
    if (close(descriptor) != 0)
        done = false;
    return done;
}

// A name that appears or goes while the copy looks at it is looked at
// again, a few times at most.
bool CopyOpened(int source, const struct stat &sourceStatus, const char *to)
{
    struct stat target;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (stat(to, &target) == 0) {
            if (SameFile(target, sourceStatus)) {
                errno = EINVAL;  // the same file, under whatever name
                return false;
            }
            if (!RefuseUnlessRegular(target))
                return false;
            // Opening changes nothing yet; not blocking keeps a FIFO that
            // took the name meanwhile from holding the call.
            int descriptor = open(to, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor < 0) {
                if (errno == ENOENT)
                    continue;
                return false;
            }
            return CopyOver(source, sourceStatus, to, descriptor);
        }
        if (errno != ENOENT)
            return false;
        if (lstat(to, &target) == 0) {
            // A link to nothing is not written through: it may have been
            // put there for someone else's copy to land where its maker
            // chose.
            if (S_ISLNK(target.st_mode)) {
                errno = ENOENT;
                return false;
            }
            continue;
        }
        Outcome outcome = CreateMissing(source, sourceStatus, to);
        if (outcome != Outcome::NameTaken)
            return outcome == Outcome::Done;
    }
    return false;
}

}  // namespace

bool CopyFileReplacing(const char *existingPath, const char *newPath)
{
    Path from, to;
    if (!ToPosixPath(existingPath, from) || !ToPosixPath(newPath, to))
        return false;
    // A FIFO would wait here for a writer: nothing is read before the
    // source is known to be a regular file.
    int source = open(from, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat sourceStatus;
    bool done = fstat(source, &sourceStatus) == 0 && RefuseUnlessRegular(sourceStatus) &&
                fcntl(source, F_SETFL, 0) == 0 && CopyOpened(source, sourceStatus, to);
    CloseKeepingErrno(source);
    return done;
}

}  // namespace platform
