// Reading files with the runtime's translation modes on Linux. As on the
// Windows runtime, a file opened without a mode flag reads in the process's
// default mode, and that starts as text mode: CR LF arrives as LF, a lone CR
// stays, and the first Ctrl-Z (0x1A) ends the data. The reader keeps what
// text mode must remember with the open file and never seeks, so a file
// that grows while it is read, a pipe or a device reads as it is delivered.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>

#include "os.h"
#include "os_posix_path.h"
#include "os_posix_system_calls.h"
#include "os_posix_text.h"

using platform::posix::systemCalls;

namespace {

// What the reader keeps of the open file.
struct ReaderState {
    int descriptor;
    int pending;  // the byte read ahead, or -1
    bool text;
    bool ended;
    bool large;  // a read has filled the buffer: the system reads ahead further
};

ReaderState &Opened(platform::FileReader &reader)
{
    return platform::StateOf<ReaderState>(reader);
}

constinit std::atomic<int> defaultMode{UTL_O_TEXT};

ssize_t ReadSome(int fd, unsigned char *buffer, std::size_t count)
{
    ssize_t got;
    do
        got = systemCalls.read(fd, buffer, count);
    while (got < 0 && errno == EINTR);
    return got;
}

// A CR that ends a block needs the byte after it: an LF makes the pair one
// LF, anything else is held for the next block. A read-ahead that finds the
// end leaves the CR as it is. One that fails fails the block: a fault that
// does not come back on the next read would else let the LF through.
bool ResolveCrAtBlockEnd(ReaderState &reader, unsigned char &last)
{
    unsigned char next;
    ssize_t got = ReadSome(reader.descriptor, &next, 1);
    if (got < 0)
        return false;
    if (got == 0)
        return true;
    if (next == platform::kLf)
        last = platform::kLf;
    else
        reader.pending = next;
    return true;
}

int ReadText(ReaderState &reader, unsigned char *buffer, std::size_t size)
{
    std::size_t held = 0;
    if (reader.pending >= 0) {
        buffer[0] = static_cast<unsigned char>(reader.pending);
        reader.pending = -1;
        held = 1;
    }
    ssize_t got = 0;
    if (held < size) {
        got = ReadSome(reader.descriptor, buffer + held, size - held);
        // The held byte stays held: were it a CR, delivered alone it could
        // not meet the LF that the next read may bring.
        if (got < 0) {
            if (held > 0)
                reader.pending = buffer[0];
            return -1;
        }
    }
    std::size_t count = held + (got > 0 ? static_cast<std::size_t>(got) : 0);
    if (count == 0)
        return 0;
    const bool endOfFile = held < size && got == 0;
    std::size_t out = platform::DropCrBeforeLf(buffer, count, platform::TextModeWidth(), reader.ended);
    if (!reader.ended && !endOfFile && buffer[out - 1] == platform::kCr &&
        !ResolveCrAtBlockEnd(reader, buffer[out - 1]))
        return -1;
    return static_cast<int>(out);
}

}  // namespace

namespace platform {

// A named FIFO waits here for its writer, as every reader of one does. A
// directory opens too, and costs no question here: its first read tells.
bool OpenFileReader(const char *path, FileReader &reader)
{
    char posix[kPosixPathSize];
    if (!ToPosixPath(path, posix))
        return false;
    int fd = systemCalls.open(posix, O_RDONLY | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0)
        return false;
    Opened(reader) =
        ReaderState{fd, -1, defaultMode.load(std::memory_order_relaxed) == UTL_O_TEXT, false, false};
    // The descriptor is the reader's now; CloseFileReader releases it.
    // cppcheck-suppress resourceLeak
    return true;
}

int ReadFileBlock(FileReader &file, unsigned char *buffer, unsigned int size)
{
    ReaderState &reader = Opened(file);
    std::size_t wanted = size > INT_MAX ? INT_MAX : size;
    if (wanted == 0 || reader.ended)
        return 0;
    const int count = reader.text ? ReadText(reader, buffer, wanted)
                                  : static_cast<int>(ReadSome(reader.descriptor, buffer, wanted));
    // A file that fills most of the buffer (text mode drops some bytes) is
    // read on to its end: told so, the kernel reads twice as far ahead,
    // which a file not yet in the page cache needs. A small file is spared
    // the call; a pipe refuses it.
    if (!reader.large && count > 0 && static_cast<std::size_t>(count) > wanted / 2) {
        reader.large = true;
        systemCalls.posix_fadvise(reader.descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    // Only a directory answers a read so; the Windows runtime does not
    // open one, and says EACCES.
    if (count < 0 && errno == EISDIR) {
        errno = EACCES;
        return kNoFile;
    }
    return count;
}

bool CloseFileReader(FileReader &file)
{
    ReaderState &reader = Opened(file);
    // A descriptor is closed once, whatever close answers.
    const int fd = reader.descriptor;
    reader.descriptor = -1;
    return systemCalls.close(fd) == 0;
}

int SetDefaultFileMode(int mode)
{
    return defaultMode.exchange(mode);
}

}  // namespace platform
