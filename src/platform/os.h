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
int _open(const char *path, int flags);
int _read(int descriptor, void *buffer, unsigned int count);
int _close(int descriptor);

// Kernel services.
int CopyFileA(const char *existingPath, const char *newPath, int failIfExists);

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
