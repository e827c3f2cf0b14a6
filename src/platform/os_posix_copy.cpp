// The file copy on Linux. The destination's own rights decide: a file the
// caller may not write is not replaced. The destination is resolved once
// and its directory opened once (see os_posix_copy_destination.h); every later step
// works relative to that directory, on the file opened there.
//
// A destination missing at the start is only ever created: the copy is
// filled while it has no name and then linked to the name, which fails
// (EEXIST) rather than follows or replaces what appeared there meanwhile.
// An existing destination is replaced whole, by a complete new file
// exchanged with it, only where that keeps everything the old one had (a
// regular file with one name, no extended attributes, an owner, group and
// inode flags the new file can be given) and the directory lets the old
// file go; and only if the name still holds the file that was opened, which
// the exchange shows. Elsewhere the opened file is written in place, which
// keeps its other names, its owner and its flags. A copy that fails removes
// only what it created, and no half-written file ever carries the name.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "os.h"
#include "os_posix_copy_data.h"
#include "os_posix_copy_destination.h"
#include "os_posix_path.h"
#include "os_posix_system_calls.h"

using platform::posix::systemCalls;

namespace platform {
namespace {

void CloseKeepingErrno(int descriptor)
{
    int saved = errno;
    systemCalls.close(descriptor);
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

// Removes `name` from `directory` only while it still is the file `own`,
// which this copy made; errno stays.
void RemoveOwn(int directory, const char *name, const struct stat &own)
{
    int saved = errno;
    struct stat there;
    if (systemCalls.fstatat(directory, name, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(there, own))
        systemCalls.unlinkat(directory, name, 0);
    errno = saved;
}

// The directory lets no entry go (chattr +a or +i): a name given there
// could never be removed again. Where the file system does not say, the
// answer is no.
bool KeepsEveryName(int directory)
{
    struct statx status;
    if (systemCalls.statx(directory, "", AT_EMPTY_PATH, 0, &status) != 0)
        return false;
    const unsigned long long kept = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    if ((status.stx_attributes_mask & kept) == kept)
        return (status.stx_attributes & kept) != 0;
    int readable = systemCalls.openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (readable < 0)
        return false;
    int flags = 0;
    bool keeps = systemCalls.ioctl(readable, FS_IOC_GETFLAGS, &flags) == 0 &&
                 (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
    CloseKeepingErrno(readable);
    return keeps;
}

// A name beside the others in the directory that nothing else uses: the
// process, a count and the clock make it; taken names are skipped.
constinit std::atomic<unsigned int> namesMade{0};

using TemporaryName = char[32];

void MakeTemporaryName(TemporaryName &name)
{
    timespec now{};
    systemCalls.clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long unique = static_cast<unsigned long long>(systemCalls.getpid()) << 40 ^
                                static_cast<unsigned long long>(now.tv_nsec) << 12 ^
                                namesMade.fetch_add(1, std::memory_order_relaxed);
    std::strcpy(name, ".morvex-copy-");
    char *hex = name + std::strlen(name);
    for (int i = 15; i >= 0; --i, unique >>= 4)
        hex[i] = "0123456789abcdef"[unique & 15];
    hex[16] = '\0';
}

// The new file: unnamed where the file system allows it, else under a
// temporary name. `name` is empty for an unnamed one; `status` is the new
// file's, so that only it is ever removed.
struct NewFile {
    int descriptor;
    TemporaryName name;
    struct stat status;
};

// NotKept: the old file cannot be replaced whole without losing something
// of it, or the directory will not let it go.
enum class Outcome { Done, Failed, NotKept };

bool UnnamedFilesUnsupported(int error)
{
    // EISDIR: a kernel that predates O_TMPFILE takes it for O_DIRECTORY.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The answers of a directory that will not take a new file or a rename in
// the copy's way, rather than failing to.
bool Refused(int error)
{
    return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV ||
           error == EINVAL || error == EOPNOTSUPP || error == ENOENT;
}

bool OpenTemporary(int directory, mode_t mode, NewFile &file)
{
    for (int tries = 0; tries < 100; ++tries) {
        MakeTemporaryName(file.name);
        file.descriptor = systemCalls.openat(directory, file.name,
                                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file.descriptor >= 0 || errno != EEXIST)
            break;
    }
    return file.descriptor >= 0;
}

bool KnowNewFile(int directory, NewFile &file)
{
    if (file.descriptor < 0)
        return false;
    if (systemCalls.fstat(file.descriptor, &file.status) == 0)
        return true;
    CloseKeepingErrno(file.descriptor);
    if (file.name[0] != '\0')
        systemCalls.unlinkat(directory, file.name, 0);
    return false;
}

int OpenUnnamed(int directory, mode_t mode)
{
    return systemCalls.openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// `mode` goes to the kernel, which applies the caller's umask (or the
// directory's default access list) to it, as for any file it creates.
bool CreateNewFile(int directory, mode_t mode, NewFile &file)
{
    file.name[0] = '\0';
    file.descriptor = OpenUnnamed(directory, mode);
    if (file.descriptor < 0 && (!UnnamedFilesUnsupported(errno) || !OpenTemporary(directory, mode, file)))
        return false;
    return KnowNewFile(directory, file);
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

// Gives the unnamed file a name in the directory; fails (EEXIST) where the
// name is taken, and never follows what holds it.
bool LinkUnnamed(int descriptor, int directory, const char *name)
{
    if (systemCalls.linkat(descriptor, "", directory, name, AT_EMPTY_PATH) == 0)
        return true;
    // Without the right to link by descriptor, the link of /proc does it.
    if (errno != ENOENT && errno != EPERM)
        return false;
    char proc[32] = "/proc/self/fd/";
    FormatDecimal(proc + std::strlen(proc), descriptor);
    return systemCalls.linkat(AT_FDCWD, proc, directory, name, AT_SYMLINK_FOLLOW) == 0;
}

// Links the named temporary to its final name, which must still be free;
// a file system without hard links gets a rename that will not replace,
// after which the temporary has no name left to remove.
bool LinkNamed(int directory, NewFile &file, const char *name)
{
    if (systemCalls.linkat(directory, file.name, directory, name, 0) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return false;
    if (systemCalls.renameat2(directory, file.name, directory, name, RENAME_NOREPLACE) != 0)
        return false;
    file.name[0] = '\0';
    return true;
}

// Closes the new file; a named one loses its temporary name, whether or
// not it got its final one.
bool CloseNewFile(int directory, NewFile &file)
{
    bool closed = systemCalls.close(file.descriptor) == 0;
    if (file.name[0] != '\0')
        RemoveOwn(directory, file.name, file.status);
    return closed;
}

bool KeepModificationTime(int descriptor, const struct stat &sourceStatus)
{
    const timespec times[2] = {{0, UTIME_OMIT}, sourceStatus.st_mtim};
    return systemCalls.futimens(descriptor, times) == 0;
}

bool CreateMissing(int source, const struct stat &sourceStatus, const CopyDestination &to)
{
    NewFile file;
    file.name[0] = '\0';
    const mode_t mode = sourceStatus.st_mode & 0777;
    file.descriptor = OpenUnnamed(to.directory, mode);
    // Without unnamed files, a directory that keeps every name gets the file
    // under its own name at once: a temporary could never go again.
    bool direct = false;
    if (file.descriptor < 0) {
        if (!UnnamedFilesUnsupported(errno))
            // Nothing is open: the unnamed file was refused.
            // cppcheck-suppress memleak
            return false;
        direct = KeepsEveryName(to.directory);
        if (direct)
            file.descriptor = systemCalls.openat(to.directory, to.name,
                                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        else
            OpenTemporary(to.directory, mode, file);
    }
    if (!KnowNewFile(to.directory, file))
        return false;
    bool done = CopyFileData(source, sourceStatus, file.descriptor) &&
                KeepModificationTime(file.descriptor, sourceStatus);
    bool linked = direct;
    if (done && !direct) {
        done = linked = file.name[0] == '\0' ? LinkUnnamed(file.descriptor, to.directory, to.name)
                                              : LinkNamed(to.directory, file, to.name);
    }
    // A close that fails may be a network file system's last word on the
    // data: the name made just before goes again.
    if (!CloseNewFile(to.directory, file))
        done = false;
    if (!done && linked)
        RemoveOwn(to.directory, to.name, file.status);
    return done;
}

// Only a file with one name and no extended attributes (access lists,
// security labels, capabilities) loses nothing when a new file takes its
// place; its owner, group and inode flags are given to the new file below.
bool ReplaceableWhole(int descriptor, const struct stat &status)
{
    ssize_t attributes = systemCalls.flistxattr(descriptor, nullptr, 0);
    return status.st_nlink == 1 && (attributes == 0 || (attributes < 0 && errno == ENOTSUP));
}

bool NoInodeFlags(int error)
{
    return error == ENOTTY || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

// Gives the new file the old one's inode flags (chattr's d, A, S and the
// like) where the kernel lets the caller set them; false where the new
// file would lack or gain one.
bool KeepInodeFlags(int old, int made)
{
    int before = 0, now = 0;
    if (systemCalls.ioctl(old, FS_IOC_GETFLAGS, &before) != 0)
        return NoInodeFlags(errno);
    if (systemCalls.ioctl(made, FS_IOC_GETFLAGS, &now) != 0)
        return false;
    const int settable = FS_FL_USER_MODIFIABLE;
    if ((now & settable) == (before & settable))
        return true;
    int wanted = (now & ~settable) | (before & settable);
    return systemCalls.ioctl(made, FS_IOC_SETFLAGS, &wanted) == 0 &&
           systemCalls.ioctl(made, FS_IOC_GETFLAGS, &now) == 0 &&
           (now & settable) == (before & settable);
}

// The new file under its temporary name exchanged with the name's file,
// which must be `old`: whatever else the name holds by then is put back
// and the copy fails (EAGAIN). The old file then goes with the temporary
// name.
Outcome Exchange(const CopyDestination &to, NewFile &file, const struct stat &old)
{
    if (systemCalls.renameat2(to.directory, file.name, to.directory, to.name, RENAME_EXCHANGE) != 0)
        return Refused(errno) ? Outcome::NotKept : Outcome::Failed;
    struct stat out;
    if (systemCalls.fstatat(to.directory, file.name, &out, AT_SYMLINK_NOFOLLOW) == 0) {
        if (SameFile(out, old) && systemCalls.unlinkat(to.directory, file.name, 0) == 0) {
            file.name[0] = '\0';
            return Outcome::Done;
        }
        if (!SameFile(out, old))
            errno = EAGAIN;
    }
    int saved = errno;
    systemCalls.renameat2(to.directory, file.name, to.directory, to.name, RENAME_EXCHANGE);
    errno = saved;
    return Outcome::Failed;
}

// A new file exchanged with the opened old one `descriptor`: NotKept where
// it cannot have the old file's owner, group and flags, or where the
// directory takes no new file or refuses the exchange; the old file is
// then as it was.
Outcome ReplaceWhole(int source, const struct stat &sourceStatus, const CopyDestination &to,
                     int descriptor, const struct stat &old)
{
    NewFile file;
    if (!CreateNewFile(to.directory, 0600, file))
        return Refused(errno) ? Outcome::NotKept : Outcome::Failed;
    Outcome outcome = Outcome::Done;
    if (((file.status.st_uid != old.st_uid || file.status.st_gid != old.st_gid) &&
         systemCalls.fchown(file.descriptor, old.st_uid, old.st_gid) != 0) ||
        !KeepInodeFlags(descriptor, file.descriptor))
        outcome = Outcome::NotKept;
    if (outcome == Outcome::Done &&
        (!CopyFileData(source, sourceStatus, file.descriptor) ||
         systemCalls.fchmod(file.descriptor, sourceStatus.st_mode & 0777) != 0 ||
         !KeepModificationTime(file.descriptor, sourceStatus)))
        outcome = Outcome::Failed;
    if (outcome == Outcome::Done && file.name[0] == '\0') {
        // A name for the instant of the exchange: taken names are skipped.
        int tries = 0;
        bool linked;
        do {
            MakeTemporaryName(file.name);
            linked = LinkUnnamed(file.descriptor, to.directory, file.name);
        } while (!linked && errno == EEXIST && ++tries < 100);
        if (!linked) {
            file.name[0] = '\0';
            outcome = Outcome::Failed;
        }
    }
    // Closed before it takes the old file's place: a close that fails (a
    // network file system's last word on the data) leaves the old file.
    if (systemCalls.close(file.descriptor) != 0 && outcome == Outcome::Done)
        outcome = Outcome::Failed;
    if (outcome == Outcome::Done)
        outcome = Exchange(to, file, old);
    if (file.name[0] != '\0')
        RemoveOwn(to.directory, file.name, file.status);
    return outcome;
}

// The opened file emptied and filled again: its names, owner, flags and
// attributes stay. Its mode loses the bits the source lacks before the
// first byte and gains the source's only once the data are complete. Only
// the owner may set the mode bits and the time, so another owner's file
// keeps its own bits and the time of the write.
bool WriteInPlace(int source, const struct stat &sourceStatus, int descriptor, const struct stat &old)
{
    const mode_t wanted = sourceStatus.st_mode & 0777, had = old.st_mode & 0777;
    if ((had & ~wanted) != 0 && systemCalls.fchmod(descriptor, had & wanted) != 0 && errno != EPERM)
        return false;
    if (systemCalls.ftruncate(descriptor, 0) != 0 || !CopyFileData(source, sourceStatus, descriptor))
        return false;
    if (systemCalls.fchmod(descriptor, wanted) != 0 && errno != EPERM)
        return false;
    return KeepModificationTime(descriptor, sourceStatus) || errno == EPERM;
}

// The destination opened for writing, which this closes.
bool CopyOver(int source, const struct stat &sourceStatus, const CopyDestination &to, int descriptor,
              const struct stat &old)
{
    Outcome outcome = Outcome::NotKept;
    if (ReplaceableWhole(descriptor, old) && !KeepsEveryName(to.directory))
        outcome = ReplaceWhole(source, sourceStatus, to, descriptor, old);
    if (outcome != Outcome::NotKept) {
        // Nothing was written through this descriptor: its close has
        // nothing to tell about a file that is no longer there.
        CloseKeepingErrno(descriptor);
        return outcome == Outcome::Done;
    }
    bool done = WriteInPlace(source, sourceStatus, descriptor, old);
    if (systemCalls.close(descriptor) != 0)
        done = false;
    return done;
}

// Changed: the name no longer held what its look found when it was opened.
enum class Attempt { Copied, Failed, Changed };

Attempt CopyTo(int source, const struct stat &sourceStatus, const CopyDestination &to)
{
    if (!to.exists)
        return CreateMissing(source, sourceStatus, to) ? Attempt::Copied : Attempt::Failed;
    if (SameFile(to.status, sourceStatus)) {
        errno = EINVAL;  // the same file, under whatever name
        return Attempt::Failed;
    }
    if (!RefuseUnlessRegular(to.status))
        return Attempt::Failed;
    // Opening changes nothing yet; not blocking keeps a FIFO that took the
    // name meanwhile from holding the call.
    int descriptor = systemCalls.openat(to.directory, to.name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
    if (descriptor < 0)
        return errno == ENOENT || errno == ELOOP ? Attempt::Changed : Attempt::Failed;
    struct stat old;
    if (systemCalls.fstat(descriptor, &old) != 0) {
        CloseKeepingErrno(descriptor);
        return Attempt::Failed;
    }
    if (!SameFile(old, to.status)) {
        systemCalls.close(descriptor);
        return Attempt::Changed;
    }
    return CopyOver(source, sourceStatus, to, descriptor, old) ? Attempt::Copied : Attempt::Failed;
}

}  // namespace

bool CopyFileReplacing(const char *existingPath, const char *newPath)
{
    char from[kPosixPathSize], to[kPosixPathSize];
    if (!ToPosixPath(existingPath, from) || !ToPosixPath(newPath, to))
        return false;
    // A FIFO would wait here for a writer: nothing is read before the
    // source is known to be a regular file.
    int source = systemCalls.open(from, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (source < 0)
        return false;
    struct stat sourceStatus;
    bool done = systemCalls.fstat(source, &sourceStatus) == 0 &&
                RefuseUnlessRegular(sourceStatus) &&
                systemCalls.fcntl(source, F_SETFL, 0) == 0;
    // A name that changes between the look and the open is looked at
    // again, a few times at most.
    Attempt attempt = done ? Attempt::Changed : Attempt::Failed;
    for (int tries = 0; attempt == Attempt::Changed && tries < 3; ++tries) {
        CopyDestination destination;
        if (!ResolveCopyDestination(to, destination)) {
            attempt = errno == EAGAIN ? Attempt::Changed : Attempt::Failed;
            continue;
        }
        attempt = CopyTo(source, sourceStatus, destination);
        CloseKeepingErrno(destination.directory);
    }
    if (attempt == Attempt::Changed)
        errno = EAGAIN;
    done = attempt == Attempt::Copied;
    CloseKeepingErrno(source);
    return done;
}

}  // namespace platform
