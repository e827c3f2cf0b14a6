// Reading files with the runtime's translation modes on Linux. As on the
// Windows runtime, a file opened without a mode flag reads in the process's
// default mode, and that starts as text mode: CR LF arrives as LF, a lone CR
// stays, and the first Ctrl-Z (0x1A) ends the data. A descriptor needs
// nothing beside the system's own: its mode travels in its value, a CR that
// ends a block looks at the next byte and puts it back when it is no LF, and
// a Ctrl-Z moves the file to its end so that every later read finds nothing.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>

#include "os.h"
#include "posix_path.h"
#include "text_mode.h"

namespace {

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;

constinit std::atomic<int> defaultMode{UTL_O_TEXT};

// Set in descriptors that read binary; the system's own stay far below it.
constexpr int kBinaryDescriptor = 1 << 30;

int SystemDescriptor(int descriptor)
{
    return descriptor & ~kBinaryDescriptor;
}

ssize_t ReadSome(int fd, void *buffer, std::size_t count)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, count);
    while (got < 0 && errno == EINTR);
    return got;
}

// Translates the n bytes just read in place and returns how many remain.
int TranslateText(int fd, unsigned char *p, std::size_t n)
{
    bool ended;
    std::size_t out = platform::DropCrBeforeLf(p, n, platform::TextModeWidth(), ended);
    if (ended) {
        ::lseek(fd, 0, SEEK_END);
    } else if (p[out - 1] == kCr) {
        // The block's last byte; its partner, if any, starts the next block.
        unsigned char next;
        if (ReadSome(fd, &next, 1) == 1) {
            if (next == kLf)
                p[out - 1] = kLf;
            else
                ::lseek(fd, -1, SEEK_CUR);
        }
    }
    return static_cast<int>(out);
}

}  // namespace

namespace platform {

// Read-only, as the library opens files for nothing else; a mode flag
// overrides the default. A directory does not open, as on Windows, so a
// checksum of one leaves the caller's variable as it was.
int _open(const char *path, int flags)
{
    int mode = flags & (UTL_O_TEXT | UTL_O_BINARY);
    if (flags != mode || mode == (UTL_O_TEXT | UTL_O_BINARY)) {
        errno = EINVAL;
        return -1;
    }
    char posix[kPosixPathSize];
    if (!ToPosixPath(path, posix))
        return -1;
    int fd = ::open(posix, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // An empty read is the cheapest question the kernel answers for a
    // directory (EISDIR); a file answers 0.
    char probe;
    if (::read(fd, &probe, 0) < 0) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if (mode == 0)
        mode = defaultMode.load(std::memory_order_relaxed);
    return mode == UTL_O_BINARY ? fd | kBinaryDescriptor : fd;
}

int _read(int descriptor, void *buffer, unsigned int count)
{
    int fd = SystemDescriptor(descriptor);
    ssize_t got = ReadSome(fd, buffer, count > INT_MAX ? INT_MAX : count);
    if (got <= 0 || (descriptor & kBinaryDescriptor) != 0)
        return static_cast<int>(got);
    return TranslateText(fd, static_cast<unsigned char *>(buffer), static_cast<std::size_t>(got));
}

int _close(int descriptor)
{
    return ::close(SystemDescriptor(descriptor));
}

}  // namespace platform

extern "C" int UTL_CALL UtlSetDefaultFileMode(int mode)
{
    if (mode != UTL_O_TEXT && mode != UTL_O_BINARY)
        return -1;
    return defaultMode.exchange(mode);
}
