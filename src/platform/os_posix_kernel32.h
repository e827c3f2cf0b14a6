// The entry points that the Linux build's stand-in for the kernel library
// hands out by name, through LoadLibraryA("KERNEL32.DLL") and GetProcAddress.
#pragma once

#include <cstdint>

#include "os.h"

namespace platform::kernel32 {

// statvfs of any path on the volume; NULL stands for the current directory.
int UTL_CALL GetDiskFreeSpaceExA(const char *directory, std::uint64_t *freeToCaller,
                                 std::uint64_t *totalBytes, std::uint64_t *totalFreeBytes);

int UTL_CALL IsProcessorFeaturePresent(unsigned int feature);
std::uint64_t UTL_CALL GetEnabledXStateFeatures();

}  // namespace platform::kernel32
