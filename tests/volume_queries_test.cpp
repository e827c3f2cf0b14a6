// UtlGetDiskFreeSpace and UtlLongFilenameSupported on real volumes: tmpfs
// mounts of exactly 3 GiB and 5 GiB that the test set-up makes (see
// support/volumes.sh), reached through drive Z: under Wine. These run as
// the RealVolume ctest entries, after the mounts, and under Wine a second
// time as a program of the 9x family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "morvex.h"
#include "names/path_forms.h"
#include "platform/os.h"
#include "support/volumes.h"

namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

unsigned int Saturated(std::uint64_t bytes)
{
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(bytes);
}

// The volume, or a note in the output when the set-up could not mount it.
std::string Volume(int gib)
{
    std::string volume = support::MountedVolume(gib);
    if (volume.empty())
        std::printf("[ note     ] no tmpfs of %d GiB mounted (mounting needs root): not tested\n",
                    gib);
    return volume;
}

// What the platform's own cluster query reports for the root of a path.
unsigned int ClusterFigureOfRoot(const char *path)
{
    char root[kPathBufferSize];
    unsigned int sectors = 0, bytes = 0, free = 0, total = 0;
    if (!GetRootPath(path, root) || !platform::GetDiskFreeSpaceA(root, &sectors, &bytes, &free, &total))
        return 0;
    return Saturated(std::uint64_t{sectors} * bytes * free);
}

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

TEST(RealVolume, FreeSpaceIsTheFreeByteCountCutAt4GiB)
{
    const char separator = support::Separator();
    struct Case {
        int gib;
        std::string below;  // what follows the volume's path
        unsigned int bytes;
    } cases[] = {
        {3, "", static_cast<unsigned int>(3 * kGiB)},
        {3, std::string(1, separator), static_cast<unsigned int>(3 * kGiB)},
        {3, separator + std::string("sub"), static_cast<unsigned int>(3 * kGiB)},
        {5, "", 0xFFFFFFFFu},
        {5, std::string(1, separator), 0xFFFFFFFFu},
    };
    for (const Case &c : cases) {
        std::string volume = Volume(c.gib);
        if (volume.empty())
            continue;
        std::filesystem::create_directory(volume + separator + "sub");
        std::string path = volume + c.below;
        EXPECT_EQ(UtlGetDiskFreeSpace(path.c_str()), c.bytes) << path;
    }
}

TEST(RealVolume, NullPathAsksAboutTheCurrentDirectory)
{
    std::string volume = Volume(3);
    if (volume.empty())
        GTEST_SKIP();
    InDirectory(volume, [] {
        // What the 64-bit query itself says about NULL: on Linux the current
        // directory's volume, on Windows the current drive.
        void *kernel = platform::LoadLibraryA("KERNEL32.DLL");
        ASSERT_NE(kernel, nullptr);
        auto query = reinterpret_cast<platform::GetDiskFreeSpaceExAProc>(
            platform::GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
        ASSERT_NE(query, nullptr);
        ExpectFreeSpaceBetweenReadings(nullptr, [query] {
            std::uint64_t caller = 0, total = 0, free = 0;
            EXPECT_NE(query(nullptr, &caller, &total, &free), 0);
            return Saturated(free);
        });
        platform::FreeLibrary(kernel);
        EXPECT_EQ(UtlLongFilenameSupported(nullptr), 1);
    });
}

TEST(RealVolume, AMissingDirectoryGetsTheClusterFigureOfItsRoot)
{
    std::string volume = Volume(3);
    if (volume.empty())
        GTEST_SKIP();
    const char separator = support::Separator();
    std::string missing = volume + separator + "missing" + separator + "dir";
    // On Linux no path has a root of its own, so the figure is 0 there.
    ExpectFreeSpaceBetweenReadings(missing.c_str(),
                                   [&missing] { return ClusterFigureOfRoot(missing.c_str()); });
}

TEST(RealVolume, LongNamesAreSupportedThere)
{
    std::string volume = Volume(3);
    if (volume.empty())
        GTEST_SKIP();
    EXPECT_EQ(UtlLongFilenameSupported(volume.c_str()), 1) << volume;
    InDirectory(volume, [] { EXPECT_EQ(UtlLongFilenameSupported("a long file name.text"), 1); });
}

// Only in the program that Wine runs as one of the 9x family.
TEST(RealVolume9x, TheWholeBuildFieldOpensThe64BitQuery)
{
    platform::VersionInfo version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_NE(platform::GetVersionExA(&version), 0);
    ASSERT_EQ(version.dwPlatformId, 1u) << "not run as the 9x family";
    // Its low 16 bits (950) are below 1001, the whole field is not.
    EXPECT_EQ(version.dwBuildNumber, 0x040003B6u);

    std::string volume = Volume(3);
    if (volume.empty())
        GTEST_SKIP();
    // The cluster query of this family stops at 2 GB: only the 64-bit one
    // can report 3 GiB.
    EXPECT_LE(ClusterFigureOfRoot(volume.c_str()), 0x80000000u);
    EXPECT_EQ(UtlGetDiskFreeSpace(volume.c_str()), static_cast<unsigned int>(3 * kGiB));
}

}  // namespace
