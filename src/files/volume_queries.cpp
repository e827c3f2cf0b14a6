#include <cstdint>

#include "morvex.h"
#include "names/path_forms.h"
#include "platform/os.h"

namespace {

constexpr unsigned int kPlatform9x = 1;
constexpr unsigned int kPlatformNt = 2;
constexpr unsigned int kFirst9xBuildWithExtendedQuery = 1001;
constexpr unsigned int kShortNameLength = 12;  // 8.3: eight, a dot, three

unsigned int Saturated(std::uint64_t bytes)
{
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(bytes);
}

// The NT family and the later 9x releases have the 64-bit query. The build
// field is compared whole: 9x systems keep their version in its upper half.
bool MayHaveExtendedQuery()
{
    platform::VersionInfo version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!platform::GetVersionExA(&version))
        return false;
    return version.dwPlatformId == kPlatformNt ||
           (version.dwPlatformId == kPlatform9x &&
            version.dwBuildNumber >= kFirst9xBuildWithExtendedQuery);
}

// The volume's total free bytes from the 64-bit query, looked up afresh
// because older systems lack it; 0 when it is missing or fails.
std::uint64_t ExtendedFreeBytes(const char *path)
{
    void *kernel = platform::LoadLibraryA("KERNEL32.DLL");
    if (kernel == nullptr)
        return 0;
    auto query = reinterpret_cast<platform::GetDiskFreeSpaceExAProc>(
        platform::GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    std::uint64_t freeToCaller = 0, totalBytes = 0, totalFreeBytes = 0;
    bool answered =
        query != nullptr && query(path, &freeToCaller, &totalBytes, &totalFreeBytes) != 0;
    platform::FreeLibrary(kernel);
    return answered ? totalFreeBytes : 0;
}

// Free clusters times their size on the path's root; a NULL path stands for
// the current directory's volume.
unsigned int ClusterFreeBytes(const char *path)
{
    char root[kPathBufferSize];
    if (path != nullptr && !GetRootPath(path, root))
        return 0;
    unsigned int sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!platform::GetDiskFreeSpaceA(path != nullptr ? root : nullptr, &sectorsPerCluster,
                                     &bytesPerSector, &freeClusters, &totalClusters))
        return 0;
    std::uint64_t clusterBytes = std::uint64_t{sectorsPerCluster} * bytesPerSector;
    if (clusterBytes > 0xFFFFFFFFu)
        return freeClusters == 0 ? 0 : 0xFFFFFFFFu;
    return Saturated(clusterBytes * freeClusters);
}

}  // namespace

extern "C" int UTL_CALL UtlLongFilenameSupported(const char *path)
{
    char root[kPathBufferSize] = "";
    if (path != nullptr && !GetRootPath(path, root))
        return 0;
    // Without a root of its own the path is taken to lie on the current
    // directory's volume, and there a length of 12 already counts.
    bool ownRoot = root[0] != '\0';
    unsigned int maximumComponentLength = 0, fileSystemFlags = 0;
    char fileSystemName[kPathBufferSize];
    if (!platform::GetVolumeInformationA(ownRoot ? root : nullptr, nullptr, 0, nullptr,
                                         &maximumComponentLength, &fileSystemFlags,
                                         fileSystemName, kMaxPath))
        return 0;
    return maximumComponentLength > (ownRoot ? kShortNameLength : kShortNameLength - 1);
}

extern "C" unsigned int UTL_CALL UtlGetDiskFreeSpace(const char *path)
{
    if (MayHaveExtendedQuery()) {
        std::uint64_t bytes = ExtendedFreeBytes(path);
        if (bytes != 0)
            return Saturated(bytes);
    }
    return ClusterFreeBytes(path);
}
