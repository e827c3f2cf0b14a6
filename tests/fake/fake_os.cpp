#include "fake_os.h"

namespace fake {

Os os;

void Reset()
{
    os = Os{};
}

}  // namespace fake

namespace platform {

bool IsDBCSLeadByte(unsigned char byte)
{
    return fake::os.IsDBCSLeadByte ? fake::os.IsDBCSLeadByte(byte) : false;
}

int _access(const char *path, int mode)
{
    return fake::os.access ? fake::os.access(path, mode) : -1;
}

int _stat(const char *path, FileStatus *status)
{
    return fake::os.stat ? fake::os.stat(path, status) : -1;
}

int _mkdir(const char *path)
{
    return fake::os.mkdir ? fake::os.mkdir(path) : -1;
}

char *_getdcwd(int drive, char *buffer, int size)
{
    return fake::os.getdcwd ? fake::os.getdcwd(drive, buffer, size) : nullptr;
}

bool OpenFileReader(const char *path, FileReader &reader)
{
    return fake::os.OpenFileReader ? fake::os.OpenFileReader(path, reader) : false;
}

int ReadFileBlock(FileReader &reader, unsigned char *buffer, unsigned int size)
{
    return fake::os.ReadFileBlock ? fake::os.ReadFileBlock(reader, buffer, size) : -1;
}

bool CloseFileReader(FileReader &reader)
{
    return fake::os.CloseFileReader ? fake::os.CloseFileReader(reader) : false;
}

int SetDefaultFileMode(int mode)
{
    return fake::os.SetDefaultFileMode ? fake::os.SetDefaultFileMode(mode) : -1;
}

bool CopyFileReplacing(const char *existingPath, const char *newPath)
{
    return fake::os.CopyFileReplacing ? fake::os.CopyFileReplacing(existingPath, newPath) : false;
}

int GetVolumeInformationA(const char *root, char *, unsigned int, unsigned int *,
                          unsigned int *maximumComponentLength, unsigned int *, char *,
                          unsigned int)
{
    return fake::os.GetVolumeInformationA
               ? fake::os.GetVolumeInformationA(root, maximumComponentLength)
               : 0;
}

int GetVersionExA(VersionInfo *info)
{
    return fake::os.GetVersionExA ? fake::os.GetVersionExA(info) : 0;
}

void *LoadLibraryA(const char *name)
{
    return fake::os.LoadLibraryA ? fake::os.LoadLibraryA(name) : nullptr;
}

void *GetProcAddress(void *module, const char *name)
{
    return fake::os.GetProcAddress ? fake::os.GetProcAddress(module, name) : nullptr;
}

int FreeLibrary(void *module)
{
    return fake::os.FreeLibrary ? fake::os.FreeLibrary(module) : 1;
}

int GetDiskFreeSpaceA(const char *root, unsigned int *sectorsPerCluster,
                      unsigned int *bytesPerSector, unsigned int *freeClusters,
                      unsigned int *totalClusters)
{
    return fake::os.GetDiskFreeSpaceA ? fake::os.GetDiskFreeSpaceA(root, sectorsPerCluster,
                                                                   bytesPerSector, freeClusters,
                                                                   totalClusters)
                                      : 0;
}

int GetLocaleInfoA(unsigned int locale, unsigned int type, char *data, int size)
{
    return fake::os.GetLocaleInfoA ? fake::os.GetLocaleInfoA(locale, type, data, size) : 0;
}

bool localtime(std::int32_t time, CalendarTime *result)
{
    return fake::os.localtime ? fake::os.localtime(time, result) : false;
}

}  // namespace platform
