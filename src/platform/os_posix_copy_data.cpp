// Data of a copy on Linux: a clone where the file system shares blocks
// between files, else the kernel's copy of the data regions only, so that
// the holes of a sparse file stay holes, else reads and writes through a
// buffer. Each step falls back to the next where the system says it cannot
// do it for these two files.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "os_posix_copy_data.h"
#include "os_posix_system_calls.h"

using platform::posix::systemCalls;

namespace platform {
namespace {

constexpr std::size_t kKernelChunk = std::size_t{1} << 30;
constexpr off_t kToTheEnd = std::numeric_limits<off_t>::max();

// The answers of a step that cannot serve these two files, rather than
// failing to.
bool Unsupported(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL ||
           error == ENOTTY || error == EBADF || error == EPERM;
}

// At `at`, or in order where the destination takes no positioned write
// (at < 0): the caller then writes its bytes in order.
bool WriteAll(int to, const unsigned char *bytes, std::size_t count, off_t at)
{
    while (count > 0) {
        ssize_t written = at < 0 ? systemCalls.write(to, bytes, count)
                                 : systemCalls.pwrite(to, bytes, count, at);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        if (at >= 0)
            at += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Through a buffer, from `at` up to `end` or the end of the file, which
// `at` is left at; `inOrder` writes without positions.
bool CopyThroughBuffer(int from, int to, off_t &at, off_t end, bool inOrder = false)
{
    unsigned char buffer[65536];
    while (at < end) {
        std::size_t wanted = static_cast<std::size_t>(end - at) < sizeof buffer
                                 ? static_cast<std::size_t>(end - at)
                                 : sizeof buffer;
        ssize_t got = systemCalls.pread(from, buffer, wanted, at);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got), inOrder ? -1 : at))
            return false;
        at += got;
    }
    return true;
}

// The bytes from `at` up to `end` or the end of the file, which `at` is
// left at, by the kernel's copy where it can.
bool CopyRange(int from, int to, off_t &at, off_t end)
{
    while (at < end) {
        std::size_t wanted = static_cast<std::size_t>(end - at) < kKernelChunk
                                 ? static_cast<std::size_t>(end - at)
                                 : kKernelChunk;
        off_t in = at, out = at;
        ssize_t copied = systemCalls.copy_file_range(from, &in, to, &out, wanted, 0);
        if (copied == 0)
            return true;
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            if (!Unsupported(errno))
                return false;
            return CopyThroughBuffer(from, to, at, end);
        }
        at += copied;
    }
    return true;
}

// Only the data regions; the length set at the end makes the last hole.
// The copy ends where reading ends: a file of /sys that claims a page
// yields a few bytes, and so does its copy.
bool CopyDataRegions(int from, off_t length, int to)
{
    off_t at = 0;
    while (at < length) {
        // Without a map of the regions the rest is data; SEEK_HOLE is then
        // not asked, as it would stop at once in the hole that `at` may be in.
        off_t data = systemCalls.lseek(from, at, SEEK_DATA);
        off_t hole = length;
        if (data < 0) {
            if (errno == ENXIO)
                break;
            if (!Unsupported(errno))
                return false;
            data = at;
        } else if ((hole = systemCalls.lseek(from, data, SEEK_HOLE)) < 0) {
            if (!Unsupported(errno))
                return false;
            hole = length;
        }
        at = data;
        if (!CopyRange(from, to, at, hole))
            return false;
        if (at < hole) {
            length = at;
            break;
        }
    }
    return systemCalls.ftruncate(to, length) == 0;
}

bool CopyByKind(int from, const struct stat &status, int to)
{
    // The clone's argument is the source descriptor itself, not its address:
    // the kernel reads the value the table's pointer-sized argument carries.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    void *source = reinterpret_cast<void *>(static_cast<std::intptr_t>(from));
    if (systemCalls.ioctl(to, FICLONE, source) == 0)
        return true;
    if (!Unsupported(errno))
        return false;
    off_t at = 0;
    // Files of /proc and the like report no length yet have content: they
    // are read until they end.
    if (status.st_size == 0)
        return CopyThroughBuffer(from, to, at, kToTheEnd);
    // A file with fewer blocks than its length has holes, or is one of /sys
    // whose length is not its content's; the others are copied whole, which
    // saves asking where their data lies.
    if (status.st_blocks < status.st_size / 512)
        return CopyDataRegions(from, status.st_size, to);
    return CopyRange(from, to, at, kToTheEnd);
}

}  // namespace

bool CopyFileData(int from, const struct stat &status, int to)
{
    if (CopyByKind(from, status, to))
        return true;
    // A destination that cannot seek (a file of /proc that takes commands)
    // refuses the first positioned write, before any byte went in: it gets
    // every byte in order, as a stream does.
    if (errno != ESPIPE)
        return false;
    off_t at = 0;
    return CopyThroughBuffer(from, to, at, kToTheEnd, true);
}

}  // namespace platform
