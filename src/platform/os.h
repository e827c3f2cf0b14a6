// The services of the C runtime and the kernel that the library calls, one
// declaration each. os_win32.cpp forwards them to the real platform; the
// os_posix_*.cpp files map them onto POSIX. A test may link a fake instead.
#pragma once

#include <cstdint>

#include "morvex.h"

namespace platform {

// True for a byte that starts a two-byte character in the ANSI code page.
bool IsDBCSLeadByte(unsigned char byte);

// File services of the C runtime.
struct FileStatus {
    unsigned int st_mode;
};
constexpr unsigned int kModeDirectory = 0x4000;

int _access(const char *path, int mode);
int _stat(const char *path, FileStatus *status);
int _mkdir(const char *path);
char *_getdcwd(int drive, char *buffer, int size);

// A file open for the library's own reads, in the translation mode that was
// the default when it opened. Text mode keeps its state with the open file,
// as the Windows runtime does: once a Ctrl-Z has ended the data nothing more
// is read, and the byte read past a CR that ended a block starts the next.
struct FileReader {
    int descriptor;
    bool text;
    bool ended;
    int pending;  // the byte read ahead, or -1
};

// Opens a file read-only in the default mode; false, with errno set, when
// it does not open. A directory does not open.
bool OpenFileReader(const char *path, FileReader &reader);
// Up to size bytes as the mode delivers them: their count, 0 at the end of
// the data, -1 with errno set on an error.
int ReadFileBlock(FileReader &reader, unsigned char *buffer, unsigned int size);
// False, with errno set, when the close fails.
bool CloseFileReader(FileReader &reader);

// The mode, UTL_O_TEXT or UTL_O_BINARY, in which files open from now on;
// returns the one in force before.
int SetDefaultFileMode(int mode);

// Copies a file over whatever has the new name; false, with errno set,
// when the copy fails.
bool CopyFileReplacing(const char *existingPath, const char *newPath);

// Kernel services.

int GetVolumeInformationA(const char *root, char *volumeName,
                          unsigned int volumeNameSize, unsigned int *serialNumber,
                          unsigned int *maximumComponentLength,
                          unsigned int *fileSystemFlags, char *fileSystemName,
                          unsigned int fileSystemNameSize);

// Laid out as the platform's 148-byte version record.
struct VersionInfo {
    unsigned int dwOSVersionInfoSize;
    unsigned int dwMajorVersion;
    unsigned int dwMinorVersion;
    unsigned int dwBuildNumber;
    unsigned int dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(VersionInfo) == 148);

int GetVersionExA(VersionInfo *info);

void *LoadLibraryA(const char *name);
void *GetProcAddress(void *module, const char *name);
int FreeLibrary(void *module);

// The 64-bit free-space query, found by name at run time.
using GetDiskFreeSpaceExAProc = int(UTL_CALL *)(const char *directory,
                                                std::uint64_t *freeToCaller,
                                                std::uint64_t *totalBytes,
                                                std::uint64_t *totalFreeBytes);

// Entry points that the kernel library has on newer systems only, found by
// name at run time: whether the system has enabled an instruction set (the
// SSE2 one stands for the 128-bit vector state), and the processor state
// components that it saves on a task switch.
using IsProcessorFeaturePresentProc = int(UTL_CALL *)(unsigned int feature);
constexpr unsigned int PF_XMMI64_INSTRUCTIONS_AVAILABLE = 10;
using GetEnabledXStateFeaturesProc = std::uint64_t(UTL_CALL *)();
constexpr std::uint64_t XSTATE_MASK_AVX = 4;

int GetDiskFreeSpaceA(const char *root, unsigned int *sectorsPerCluster,
                      unsigned int *bytesPerSector, unsigned int *freeClusters,
                      unsigned int *totalClusters);

constexpr unsigned int LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr unsigned int LOCALE_SDECIMAL = 0x000E;
int GetLocaleInfoA(unsigned int locale, unsigned int type, char *data, int size);

// The fields of the runtime's broken-down time that the library reads.
struct CalendarTime {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;
    int tm_year;
    int tm_wday;
};

// The runtime's localtime on a 32-bit calendar time: false where it gives NULL.
bool localtime(std::int32_t time, CalendarTime *result);

}  // namespace platform
