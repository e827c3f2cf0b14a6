// What the library's functions ask of the system, one service per need,
// each answering in the caller's terms. os_win32*.cpp answers through the
// Windows kernel and runtime, keeping the Windows rules of when to ask what;
// os_posix*.cpp answers each service directly. Each system calls its kernel
// and C runtime through a table of its own (os_win32_system_calls.h,
// os_posix_system_calls.h), where a test replaces one entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>

#include "morvex.h"

namespace platform {

// True for a byte that starts a two-byte character in the ANSI code page.
bool IsLeadByte(unsigned char byte);

// Directories. Paths are the caller's, with either separator.

// True when anything (file, directory, share root) is there.
bool EntryExists(const char *path);
// True when path is an existing directory.
bool IsDirectory(const char *path);
// True when the directory was made; its parent must exist.
bool MakeDirectory(const char *path);
// The room the runtime gives a drive's current directory, terminator included.
constexpr std::size_t kCurrentDirectorySize = 260;
// True when the runtime gives the drive's current directory in
// kCurrentDirectorySize bytes: 0 is the current drive, 1 is A:, 2 is B: and
// so on.
bool DriveHasCurrentDirectory(int drive);

// Files. A file open for the library's own reads, in the translation mode
// that was the default when it opened. Text mode keeps its state with the
// open file, as the Windows runtime does: once a Ctrl-Z has ended the data
// nothing more is read, and the byte read past a CR that ended a block
// starts the next. Each system keeps what it needs of the open file in
// `state`, laid out its own way and read by its services alone; the bytes
// are the reader's, so that it lives on its caller's stack.
struct FileReader {
    alignas(8) unsigned char state[16];
};

// A system's own state of the open file, in the reader's bytes.
template <class State>
State &StateOf(FileReader &reader)
{
    static_assert(sizeof(State) <= sizeof reader.state && alignof(State) <= alignof(FileReader));
    return *std::launder(reinterpret_cast<State *>(reader.state));
}

// Opens a file read-only in the default mode; false, with errno set, when
// it does not open. What is not a file may open on Linux, where only a
// read tells a directory: its first read answers kNoFile.
bool OpenFileReader(const char *path, FileReader &reader);
// Up to size bytes as the mode delivers them: their count, 0 at the end of
// the data, -1 with errno set on an error, or kNoFile with errno EACCES
// when what opened turns out to be a directory, which Windows does not open:
// to the caller that is a file that did not open.
int ReadFileBlock(FileReader &reader, unsigned char *buffer, unsigned int size);
constexpr int kNoFile = -2;
// False, with errno set, when the close fails.
bool CloseFileReader(FileReader &reader);

// The mode, UTL_O_TEXT or UTL_O_BINARY, in which files open from now on;
// returns the one in force before.
int SetDefaultFileMode(int mode);

// Copies a file over whatever has the new name; false, with errno set,
// when the copy fails.
bool CopyFileReplacing(const char *existingPath, const char *newPath);

// Volumes. Each takes the caller's path (nullptr for the current directory)
// and the root that the library derives from it: the drive or share root,
// the empty string for a path without a root of its own, or nullptr where
// the path's form gives no root at all.

// The total free bytes of the volume that path lies on; nothing where the
// system gives no figure.
std::optional<std::uint64_t> VolumeFreeBytes(const char *path, const char *root);
// The longest name component that the volume allows: the volume of root
// where root is not empty, else the one the system takes for a path without
// a root of its own. Nothing where the system does not tell.
std::optional<unsigned int> LongestNameComponent(const char *path, const char *root);

// The first byte of the system default locale's decimal separator, '\0'
// for an empty one; nothing where the locale cannot be asked.
std::optional<char> DecimalSeparator();

// The fields of the local broken-down time that the library reads, counted
// as the C runtime counts them (years since 1900, months from 0).
struct CalendarTime {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;
    int tm_year;
    int tm_wday;
};

// The local time of a 32-bit calendar time; nothing where the runtime has
// none (before 1970, beyond what it counts).
std::optional<CalendarTime> LocalCalendarTime(std::int32_t time);

// The vector instructions this process may run: what the processor has and
// the system saves the registers of on a task switch. vpclmul256 is the
// carry-less multiply on 256-bit registers; avx2 includes the POPCNT that
// every processor with AVX2 has; vpclmul512 is the carry-less multiply on
// 512-bit registers with AVX-512 itself (the ZMM and opmask state saved);
// vbmi2 is the byte compress of AVX-512 (VBMI2 with BW) on those registers;
// pmull is the 64-bit carry-less multiply of arm64. zmmLowersClock marks
// a processor known to run slower for a while after 512-bit work, where a
// routine that has a 256-bit form should take it. A processor without fast
// paths has none of them.
struct VectorFeatures {
    bool sse2;
    bool pclmul;
    bool avx2;
    bool vpclmul256;
    bool pmull;
    bool vpclmul512;
    bool vbmi2;
    bool zmmLowersClock;
};

VectorFeatures UsableVectorFeatures();

}  // namespace platform
