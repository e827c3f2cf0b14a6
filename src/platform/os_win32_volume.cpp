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

// The 64-bit query's figure (0 when it is missing or fails), and the last
// error that its answer leaves for the caller: what the query left where it
// failed, what the caller had before where it gave a figure; none where it
// was not asked.
struct ExtendedAnswer {
    std::uint64_t bytes;
    std::optional<DWORD> lastError;
};

ExtendedAnswer ExtendedFreeBytes(const char *path)
{
    DWORD callersError = systemCalls.GetLastError();
    HMODULE kernel = systemCalls.LoadLibraryA("KERNEL32.DLL");
    if (kernel == nullptr)
        return {0, std::nullopt};
    auto query = reinterpret_cast<platform::win32::GetDiskFreeSpaceExAProc>(
        reinterpret_cast<void *>(systemCalls.GetProcAddress(kernel, "GetDiskFreeSpaceExA")));
    ULARGE_INTEGER freeToCaller{}, totalBytes{}, totalFreeBytes{};
    ExtendedAnswer answer{0, std::nullopt};
    if (query != nullptr) {
        if (query(path, &freeToCaller, &totalBytes, &totalFreeBytes) != 0)
            answer = {totalFreeBytes.QuadPart, callersError};
        else
            answer = {0, systemCalls.GetLastError()};
    }
    systemCalls.FreeLibrary(kernel);
    return answer;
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

// Where the 64-bit query was asked about the caller's own path, the last
// error its answer leaves stays when the cluster query fails after it: that
// query asks only about the root, and given the empty root of a relative
// path it fails whatever the path, so its error would name nothing of the
// caller's.
std::optional<std::uint64_t> VolumeFreeBytes(const char *path, const char *root)
{
    ExtendedAnswer extended{0, std::nullopt};
    if (MayHaveExtendedQuery()) {
        extended = ExtendedFreeBytes(path);
        if (extended.bytes != 0)
            return extended.bytes;
    }
    std::optional<std::uint64_t> clusters;
    if (path == nullptr || root != nullptr)
        clusters = ClusterFreeBytes(path != nullptr ? root : nullptr);
    if (!clusters && extended.lastError)
        systemCalls.SetLastError(*extended.lastError);
    return clusters;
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
