// UtlGetDiskFreeSpace and UtlLongFilenameSupported on real volumes: tmpfs
// mounts of exactly 3 GiB and 5 GiB that the test set-up makes (see
// support/volumes.sh), reached through drive Z: under Wine. These run as
// the RealVolume ctest entries, after the mounts, and under Wine a second
// time as a program of the 9x family. Without the mounts (mounting needs
// root) they are reported as skipped, never as passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "morvex.h"
#include "support/volumes.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
constexpr unsigned int k3GiB = static_cast<unsigned int>(3 * kGiB);

// The library's figure against the system's for a volume that other
// programs may be writing to (under Wine the current drive and the root of
// a missing directory are the host's root volume): the figure is read just
// before and just after the library's call, and the library's answer lies
// between the two; on a quiet volume they are one and the answer equals it.
template <class Reference>
void ExpectFreeSpaceBetweenReadings(const char *path, Reference reference)
{
    const unsigned int before = reference();
    const unsigned int got = UtlGetDiskFreeSpace(path);
    const unsigned int after = reference();
    EXPECT_TRUE(got >= std::min(before, after) && got <= std::max(before, after))
        << (path != nullptr ? path : "NULL") << ": " << got << ", the system's " << before << " then "
        << after;
}

// Runs the body with the current directory in `directory`, then goes back.
template <class Body>
void InDirectory(const std::string &directory, Body body)
{
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    body();
    std::filesystem::current_path(before);
}

#ifdef _WIN32
unsigned int Saturated(std::uint64_t bytes)
{
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(bytes);
}

// What the system's own cluster query reports for a drive root.
unsigned int ClusterFigure(const char *root)
{
    DWORD sectors = 0, bytes = 0, free = 0, total = 0;
    if (!GetDiskFreeSpaceA(root, &sectors, &bytes, &free, &total))
        return 0;
    return Saturated(std::uint64_t{sectors} * bytes * free);
}
#endif

class RealVolumeQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (support::MountedVolume(3).empty() || support::MountedVolume(5).empty())
            GTEST_SKIP() << "no tmpfs of 3 and 5 GiB mounted (mounting needs root)";
    }
    const char separator = support::Separator();
};

TEST_F(RealVolumeQueries, FreeSpaceIsTheFreeByteCountCutAt4GiB)
{
    struct Case {
        int gib;
        std::string below;  // what follows the volume's path
        unsigned int bytes;
    } cases[] = {
        {3, "", k3GiB},
        {3, std::string(1, separator), k3GiB},
        {3, separator + std::string("sub"), k3GiB},
        {5, "", 0xFFFFFFFFu},
        {5, std::string(1, separator), 0xFFFFFFFFu},
    };
    for (const Case &c : cases) {
        std::string volume = support::MountedVolume(c.gib);
        std::filesystem::create_directory(volume + separator + "sub");
        std::string path = volume + c.below;
        EXPECT_EQ(UtlGetDiskFreeSpace(path.c_str()), c.bytes) << path;
    }
}

TEST_F(RealVolumeQueries, NullPathAsksAboutTheCurrentDirectory)
{
    InDirectory(support::MountedVolume(3), [] {
#ifdef _WIN32
        // The 64-bit query takes NULL for the current drive's root.
        ExpectFreeSpaceBetweenReadings(nullptr, [] {
            ULARGE_INTEGER caller, total, free;
            EXPECT_TRUE(GetDiskFreeSpaceExA(nullptr, &caller, &total, &free));
            return Saturated(free.QuadPart);
        });
#else
        EXPECT_EQ(UtlGetDiskFreeSpace(nullptr), k3GiB);
#endif
        EXPECT_EQ(UtlLongFilenameSupported(nullptr), 1);
    });
}

TEST_F(RealVolumeQueries, AMissingDirectoryIsOnTheVolumeOfItsRoot)
{
    const std::string volume = support::MountedVolume(3);
    for (const std::string &below : {"missing" + std::string(1, separator) + "dir", std::string("mounted")}) {
        const std::string path = volume + separator + below;
#ifdef _WIN32
        // The 64-bit query needs a directory; the cluster query on the
        // drive's root gives the figure.
        ExpectFreeSpaceBetweenReadings(path.c_str(), [] { return ClusterFigure("Z:\\"); });
#else
        // A path from the root names the volume of its longest existing prefix.
        EXPECT_EQ(UtlGetDiskFreeSpace(path.c_str()), k3GiB) << path;
#endif
        EXPECT_EQ(UtlLongFilenameSupported(path.c_str()), 1) << path;
    }
}

TEST_F(RealVolumeQueries, LongNamesAreSupportedThere)
{
    const std::string volume = support::MountedVolume(3);
    EXPECT_EQ(UtlLongFilenameSupported(volume.c_str()), 1) << volume;
    InDirectory(volume, [] { EXPECT_EQ(UtlLongFilenameSupported("a long file name.text"), 1); });
}

#ifdef _WIN32
// Only in the program that Wine runs as one of the 9x family.
TEST(RealVolume9x, TheWholeBuildFieldOpensThe64BitQuery)
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_NE(GetVersionExA(&version), 0);
    ASSERT_EQ(version.dwPlatformId, 1u) << "not run as the 9x family";
    // Its low 16 bits (950) are below 1001, the whole field is not.
    EXPECT_EQ(version.dwBuildNumber, 0x040003B6u);

    const std::string volume = support::MountedVolume(3);
    if (volume.empty())
        GTEST_SKIP() << "no tmpfs of 3 GiB mounted (mounting needs root)";
    // The cluster query of this family stops at 2 GB: only the 64-bit one
    // can report 3 GiB.
    EXPECT_LE(ClusterFigure("Z:\\"), 0x80000000u);
    EXPECT_EQ(UtlGetDiskFreeSpace(volume.c_str()), k3GiB);
}
#endif

}  // namespace
