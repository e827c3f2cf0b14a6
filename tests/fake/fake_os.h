// A platform that a test scripts: each service is a function the test may
// replace. Unset, a service fails as the platform does for a missing thing.
// Reset() between tests; the fake is not meant to be shared between threads.
#pragma once

#include <functional>

#include "platform/os.h"

namespace fake {

struct Os {
    std::function<bool(unsigned char)> IsLeadByte;
    std::function<bool(const char *)> EntryExists;
    std::function<bool(const char *)> IsDirectory;
    std::function<bool(const char *)> MakeDirectory;
    std::function<bool(int)> DriveHasCurrentDirectory;
    std::function<bool(const char *, platform::FileReader &)> OpenFileReader;
    std::function<int(platform::FileReader &, unsigned char *, unsigned int)> ReadFileBlock;
    std::function<bool(platform::FileReader &)> CloseFileReader;
    std::function<int(int)> SetDefaultFileMode;
    std::function<bool(const char *, const char *)> CopyFileReplacing;
    std::function<std::optional<std::uint64_t>(const char *, const char *)> VolumeFreeBytes;
    std::function<std::optional<unsigned int>(const char *, const char *)> LongestNameComponent;
    std::function<std::optional<char>()> DecimalSeparator;
    std::function<std::optional<platform::CalendarTime>(std::int32_t)> LocalCalendarTime;
    std::function<platform::VectorFeatures()> UsableVectorFeatures;
};

extern Os os;
void Reset();

}  // namespace fake
