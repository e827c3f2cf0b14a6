// The volume services on Linux, on statvfs. Any directory on a volume names
// it; as on Windows, a file does not, NULL stands for the current directory
// and the empty string names nothing.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>

#include "os.h"
#include "os_posix_kernel32.h"
#include "posix_path.h"

namespace {

constexpr unsigned int kSectorSize = 512;

bool VolumeOf(const char *path, struct statvfs *facts)
{
    char posix[platform::kPosixPathSize];
    if (!platform::ToPosixPath(path == nullptr ? "." : path, posix))
        return false;
    struct stat status;
    if (stat(posix, &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return statvfs(posix, facts) == 0;
}

unsigned int Saturated(std::uint64_t value)
{
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(value);
}

}  // namespace

namespace platform {

// Only the component length is known here: no label, no file-system flags
// or name.
int GetVolumeInformationA(const char *root, char *volumeName, unsigned int volumeNameSize,
                          unsigned int *serialNumber, unsigned int *maximumComponentLength,
                          unsigned int *fileSystemFlags, char *fileSystemName,
                          unsigned int fileSystemNameSize)
{
    struct statvfs facts;
    if (!VolumeOf(root, &facts))
        return 0;
    if (volumeName != nullptr && volumeNameSize > 0)
        volumeName[0] = '\0';
    if (serialNumber != nullptr)
        *serialNumber = static_cast<unsigned int>(facts.f_fsid);
    if (maximumComponentLength != nullptr)
        *maximumComponentLength = Saturated(facts.f_namemax);
    if (fileSystemFlags != nullptr)
        *fileSystemFlags = 0;
    if (fileSystemName != nullptr && fileSystemNameSize > 0)
        fileSystemName[0] = '\0';
    return 1;
}

// The volume's free blocks are its free clusters, in 512-byte sectors where
// the block size allows.
int GetDiskFreeSpaceA(const char *root, unsigned int *sectorsPerCluster,
                      unsigned int *bytesPerSector, unsigned int *freeClusters,
                      unsigned int *totalClusters)
{
    struct statvfs facts;
    if (!VolumeOf(root, &facts))
        return 0;
    std::uint64_t clusterSize = facts.f_frsize;
    std::uint64_t sectorSize = clusterSize % kSectorSize == 0 ? kSectorSize : clusterSize;
    if (sectorsPerCluster != nullptr)
        *sectorsPerCluster = sectorSize == 0 ? 0 : Saturated(clusterSize / sectorSize);
    if (bytesPerSector != nullptr)
        *bytesPerSector = Saturated(sectorSize);
    if (freeClusters != nullptr)
        *freeClusters = Saturated(facts.f_bfree);
    if (totalClusters != nullptr)
        *totalClusters = Saturated(facts.f_blocks);
    return 1;
}

namespace kernel32 {

int UTL_CALL GetDiskFreeSpaceExA(const char *directory, std::uint64_t *freeToCaller,
                                 std::uint64_t *totalBytes, std::uint64_t *totalFreeBytes)
{
    struct statvfs facts;
    if (!VolumeOf(directory, &facts))
        return 0;
    if (freeToCaller != nullptr)
        *freeToCaller = std::uint64_t{facts.f_bavail} * facts.f_frsize;
    if (totalBytes != nullptr)
        *totalBytes = std::uint64_t{facts.f_blocks} * facts.f_frsize;
    if (totalFreeBytes != nullptr)
        *totalFreeBytes = std::uint64_t{facts.f_bfree} * facts.f_frsize;
    return 1;
}

}  // namespace kernel32

}  // namespace platform
