// The file reader and the copy of the Windows build: msvcrt.dll's low-level
// reads and the kernel's copy. The runtime keeps the text-mode state with
// each descriptor, so the reader holds nothing else.
#include "os.h"
#include "os_win32_system_calls.h"

#include <fcntl.h>

#include <atomic>

// msvcrt's default mode itself, which every msvcrt.dll exports as data; its
// accessor functions came later.
extern "C" __declspec(dllimport) int RuntimeDefaultMode __asm__("_fmode");

namespace {

using platform::win32::systemCalls;

// What the reader keeps of the open file: its descriptor alone.
struct ReaderState {
    int descriptor;
};

ReaderState &Opened(platform::FileReader &reader)
{
    return platform::StateOf<ReaderState>(reader);
}

// 0 until a program chooses: files then open without a mode flag and
// follow msvcrt's own default, as they always did.
constinit std::atomic<int> libraryMode{0};

}  // namespace

namespace platform {

bool OpenFileReader(const char *path, FileReader &reader)
{
    int descriptor =
        systemCalls._open(path, _O_RDONLY | libraryMode.load(std::memory_order_relaxed));
    if (descriptor < 0)
        return false;
    Opened(reader) = ReaderState{descriptor};
    return true;
}

int ReadFileBlock(FileReader &reader, unsigned char *buffer, unsigned int size)
{
    return systemCalls._read(Opened(reader).descriptor, buffer, size);
}

bool CloseFileReader(FileReader &reader)
{
    return systemCalls._close(Opened(reader).descriptor) == 0;
}

// Before the first choice the mode in force is msvcrt's default, which
// counts as binary only when it says so, as the runtime's own open does.
int SetDefaultFileMode(int mode)
{
    int previous = libraryMode.exchange(mode);
    if (previous == 0)
        previous = (RuntimeDefaultMode & _O_BINARY) != 0 ? _O_BINARY : _O_TEXT;
    return previous;
}

bool CopyFileReplacing(const char *existingPath, const char *newPath)
{
    return systemCalls.CopyFileA(existingPath, newPath, FALSE) != 0;
}

}  // namespace platform
