// The volume services of Windows. The 64-bit free-space query is missing on
// the first systems of the 9x family, so it is looked up by name, afresh on
// every call, where the version says it may be there; the cluster query,
// which every system has, takes over wherever it gives no figure.
#include <cstdint>

#include "os.h"
#include "os_win32_system_calls.h"

namespace {

using platform::win32::systemCalls;

constexpr DWORD kFirst9xBuildWithExtendedQuery = 1001;

// The NT family and the later 9x releases have the 64-bit query. The build
// field is compared whole: 9x systems keep their version in its upper half.
bool MayHaveExtendedQuery()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!systemCalls.GetVersionExA(&version))
        return false;
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT ||
           (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS &&
            version.dwBuildNumber >= kFirst9xBuildWithExtendedQuery);
}

// The volume's total free bytes from the 64-bit query; 0 when it is missing
// or fails.
std::uint64_t ExtendedFreeBytes(const char *path)
{
    HMODULE kernel = systemCalls.LoadLibraryA("KERNEL32.DLL");
    if (kernel == nullptr)
        return 0;
    auto query = reinterpret_cast<platform::win32::GetDiskFreeSpaceExAProc>(
        reinterpret_cast<void *>(systemCalls.GetProcAddress(kernel, "GetDiskFreeSpaceExA")));
    ULARGE_INTEGER freeToCaller{}, totalBytes{}, totalFreeBytes{};
    bool answered =
        query != nullptr && query(path, &freeToCaller, &totalBytes, &totalFreeBytes) != 0;
    systemCalls.FreeLibrary(kernel);
    return answered ? totalFreeBytes.QuadPart : 0;
}

// Free clusters times their size on the root, as written: the empty root
// names nothing, NULL the current directory's volume.
std::optional<std::uint64_t> ClusterFreeBytes(const char *root)
{
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!systemCalls.GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                                       &totalClusters))
        return std::nullopt;
    std::uint64_t bytes;
    if (__builtin_mul_overflow(std::uint64_t{sectorsPerCluster} * bytesPerSector,
                               std::uint64_t{freeClusters}, &bytes))
        return UINT64_MAX;
    return bytes;
}

}  // namespace

namespace platform {

std::optional<std::uint64_t> VolumeFreeBytes(const char *path, const char *root)
{
    if (MayHaveExtendedQuery()) {
        std::uint64_t bytes = ExtendedFreeBytes(path);
        if (bytes != 0)
            return bytes;
    }
    if (path != nullptr && root == nullptr)
        return std::nullopt;
    return ClusterFreeBytes(path != nullptr ? root : nullptr);
}

// Of the volume's facts only the component length is used.
std::optional<unsigned int> LongestNameComponent(const char *, const char *root)
{
    DWORD maximumComponentLength = 0, fileSystemFlags = 0;
    char fileSystemName[MAX_PATH + 1];
    if (!systemCalls.GetVolumeInformationA(root != nullptr && root[0] != '\0' ? root : nullptr,
                                           nullptr, 0, nullptr, &maximumComponentLength,
                                           &fileSystemFlags, fileSystemName, MAX_PATH))
        return std::nullopt;
    return maximumComponentLength;
}

}  // namespace platform
