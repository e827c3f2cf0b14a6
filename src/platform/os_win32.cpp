// The Windows build: every service goes straight to msvcrt.dll or
// KERNEL32.dll. The runtime routines are bound by their plain names, the ones
// every msvcrt.dll since Windows 95 exports, not the 64-bit time variants
// that the MinGW headers would pick.
#include "os.h"

#include <windows.h>
#include <direct.h>
#include <sys/stat.h>

// The MinGW headers rename _stat to one of its sized variants, which would
// rename our own platform::_stat with it; the runtime's is bound below.
#undef _stat

namespace {

// msvcrt.dll's own time_t is as wide as a pointer: 32 bits in the 32-bit
// DLL, 64 in the 64-bit one. Its _stat and localtime take that width.
using RuntimeTime = std::intptr_t;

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

struct RuntimeTm {
    int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};

}  // namespace

extern "C" __declspec(dllimport) int __cdecl RuntimeStat(const char *, RuntimeStatRecord *)
    __asm__("_stat");
extern "C" __declspec(dllimport) RuntimeTm *__cdecl RuntimeLocaltime(const RuntimeTime *)
    __asm__("localtime");

namespace platform {

bool IsDBCSLeadByte(unsigned char byte)
{
    return ::IsDBCSLeadByte(byte) != 0;
}

int _access(const char *path, int mode)
{
    return ::_access(path, mode);
}

int _stat(const char *path, FileStatus *status)
{
    RuntimeStatRecord st;
    int result = RuntimeStat(path, &st);
    if (result == 0)
        status->st_mode = st.st_mode;
    return result;
}

int _mkdir(const char *path)
{
    return ::_mkdir(path);
}

char *_getdcwd(int drive, char *buffer, int size)
{
    return ::_getdcwd(drive, buffer, size);
}

int GetVolumeInformationA(const char *root, char *volumeName, unsigned int volumeNameSize,
                          unsigned int *serialNumber, unsigned int *maximumComponentLength,
                          unsigned int *fileSystemFlags, char *fileSystemName,
                          unsigned int fileSystemNameSize)
{
    static_assert(sizeof(DWORD) == sizeof(unsigned int));
    return ::GetVolumeInformationA(root, volumeName, volumeNameSize,
                                   reinterpret_cast<DWORD *>(serialNumber),
                                   reinterpret_cast<DWORD *>(maximumComponentLength),
                                   reinterpret_cast<DWORD *>(fileSystemFlags),
                                   fileSystemName, fileSystemNameSize);
}

int GetVersionExA(VersionInfo *info)
{
    static_assert(sizeof(VersionInfo) == sizeof(OSVERSIONINFOA));
    return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA *>(info));
}

void *LoadLibraryA(const char *name)
{
    return reinterpret_cast<void *>(::LoadLibraryA(name));
}

void *GetProcAddress(void *module, const char *name)
{
    return reinterpret_cast<void *>(::GetProcAddress(static_cast<HMODULE>(module), name));
}

int FreeLibrary(void *module)
{
    return ::FreeLibrary(static_cast<HMODULE>(module));
}

int GetDiskFreeSpaceA(const char *root, unsigned int *sectorsPerCluster,
                      unsigned int *bytesPerSector, unsigned int *freeClusters,
                      unsigned int *totalClusters)
{
    return ::GetDiskFreeSpaceA(root, reinterpret_cast<DWORD *>(sectorsPerCluster),
                               reinterpret_cast<DWORD *>(bytesPerSector),
                               reinterpret_cast<DWORD *>(freeClusters),
                               reinterpret_cast<DWORD *>(totalClusters));
}

int GetLocaleInfoA(unsigned int locale, unsigned int type, char *data, int size)
{
    return ::GetLocaleInfoA(locale, type, data, size);
}

bool localtime(std::int32_t time, CalendarTime *result)
{
    RuntimeTime seconds = time;
    const RuntimeTm *tm = RuntimeLocaltime(&seconds);
    if (tm == nullptr)
        return false;
    *result = CalendarTime{tm->tm_sec, tm->tm_min, tm->tm_hour, tm->tm_mday,
                           tm->tm_mon, tm->tm_year, tm->tm_wday};
    return true;
}

}  // namespace platform
