// A platform that a test scripts: each service is a function the test may
// replace. Unset, a service fails as the platform does for a missing thing.
// Reset() between tests; the fake is not meant to be shared between threads.
#pragma once

#include <functional>

#include "platform/os.h"

namespace fake {

struct Os {
    std::function<bool(unsigned char)> IsDBCSLeadByte;
    std::function<int(const char *, int)> access;
    std::function<int(const char *, platform::FileStatus *)> stat;
    std::function<int(const char *)> mkdir;
    std::function<char *(int, char *, int)> getdcwd;
    std::function<bool(const char *, platform::FileReader &)> OpenFileReader;
    std::function<int(platform::FileReader &, unsigned char *, unsigned int)> ReadFileBlock;
    std::function<bool(platform::FileReader &)> CloseFileReader;
    std::function<int(int)> SetDefaultFileMode;
    std::function<bool(const char *, const char *)> CopyFileReplacing;
    std::function<int(const char *, unsigned int *)> GetVolumeInformationA;  // root, max component
    std::function<int(platform::VersionInfo *)> GetVersionExA;
    std::function<void *(const char *)> LoadLibraryA;
    std::function<void *(void *, const char *)> GetProcAddress;
    std::function<int(void *)> FreeLibrary;
    std::function<int(const char *, unsigned int *, unsigned int *, unsigned int *, unsigned int *)>
        GetDiskFreeSpaceA;
    std::function<int(unsigned int, unsigned int, char *, int)> GetLocaleInfoA;
    std::function<bool(int, platform::CalendarTime *)> localtime;
};

extern Os os;
void Reset();

}  // namespace fake
