// Every call of the Windows build into the kernel and the C runtime, one
// entry each. The services call through this table, never directly, so that
// a test can replace one entry (a build number, a missing entry point, a
// failing read) and watch the service take the very steps it takes on a
// real system, with the real system answering everything else.
#pragma once

#include <windows.h>
#include <sys/stat.h>

#include <cstdint>

// The MinGW headers rename _stat to one of its sized variants; the table's
// entry is the runtime's own _stat.
#undef _stat

namespace platform::win32 {

// msvcrt.dll's own time_t is as wide as a pointer: 32 bits in the 32-bit
// DLL, 64 in the 64-bit one. Its _stat and localtime take that width.
using RuntimeTime = std::intptr_t;

// The runtime's status record, as msvcrt.dll lays it out.
struct RuntimeStatRecord {
    unsigned int st_dev;
    unsigned short st_ino, st_mode;
    short st_nlink, st_uid, st_gid;
    unsigned int st_rdev;
    long st_size;
    RuntimeTime st_atime, st_mtime, st_ctime;
};
static_assert(sizeof(RuntimeStatRecord) ==
              (sizeof(RuntimeTime) == 4 ? sizeof(struct _stat32) : sizeof(struct _stat64i32)));

// The fields of the runtime's broken-down time, as msvcrt.dll lays them out.
struct RuntimeTm {
    int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};

// The entry points found by name at run time, since older systems lack them.
using GetDiskFreeSpaceExAProc = BOOL(WINAPI *)(LPCSTR directory, PULARGE_INTEGER freeToCaller,
                                               PULARGE_INTEGER totalBytes,
                                               PULARGE_INTEGER totalFreeBytes);
using IsProcessorFeaturePresentProc = BOOL(WINAPI *)(DWORD feature);
using GetEnabledXStateFeaturesProc = DWORD64(WINAPI *)();

struct SystemCalls {
    BOOL(WINAPI *IsDBCSLeadByte)(BYTE byte);
    int(__cdecl *_access)(const char *path, int mode);
    int(__cdecl *_stat)(const char *path, RuntimeStatRecord *status);
    int(__cdecl *_mkdir)(const char *path);
    char *(__cdecl *_getdcwd)(int drive, char *buffer, int size);
    int(__cdecl *_open)(const char *path, int flags, ...);
    int(__cdecl *_read)(int descriptor, void *buffer, unsigned int count);
    int(__cdecl *_close)(int descriptor);
    BOOL(WINAPI *CopyFileA)(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists);
    BOOL(WINAPI *GetVolumeInformationA)(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize,
                                        LPDWORD serialNumber, LPDWORD maximumComponentLength,
                                        LPDWORD fileSystemFlags, LPSTR fileSystemName,
                                        DWORD fileSystemNameSize);
    BOOL(WINAPI *GetVersionExA)(LPOSVERSIONINFOA version);
    HMODULE(WINAPI *LoadLibraryA)(LPCSTR name);
    FARPROC(WINAPI *GetProcAddress)(HMODULE module, LPCSTR name);
    BOOL(WINAPI *FreeLibrary)(HMODULE module);
    BOOL(WINAPI *GetDiskFreeSpaceA)(LPCSTR root, LPDWORD sectorsPerCluster,
                                    LPDWORD bytesPerSector, LPDWORD freeClusters,
                                    LPDWORD totalClusters);
    int(WINAPI *GetLocaleInfoA)(LCID locale, LCTYPE type, LPSTR data, int size);
    DWORD(WINAPI *GetLastError)();
    void(WINAPI *SetLastError)(DWORD error);
    RuntimeTm *(__cdecl *localtime)(const RuntimeTime *time);
};

// The system's own entry points, unless a test has replaced one.
extern SystemCalls systemCalls;

}  // namespace platform::win32
