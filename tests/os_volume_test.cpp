// The platform's volume, version and loading services as the volume queries
// use them: Wine's own kernel32 on Windows, the statvfs mapping on Linux.
// Both must answer alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/os.h"
#include "support/temp_dir.h"

namespace {

TEST(VolumeServices, TheKernelLibraryHandsOutItsEntryPointsByName)
{
    void *kernel = platform::LoadLibraryA("KERNEL32.DLL");
    ASSERT_NE(kernel, nullptr);
    for (const char *name : {"GetDiskFreeSpaceExA", "IsProcessorFeaturePresent"})
        EXPECT_NE(platform::GetProcAddress(kernel, name), nullptr) << name;
    EXPECT_EQ(platform::GetProcAddress(kernel, "NoSuchEntryPoint"), nullptr);
    EXPECT_NE(platform::FreeLibrary(kernel), 0);
    EXPECT_EQ(platform::LoadLibraryA("NO-SUCH-LIBRARY.DLL"), nullptr);
}

TEST(VolumeServices, VersionRecordNeedsItsSize)
{
    platform::VersionInfo version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_NE(platform::GetVersionExA(&version), 0);
    EXPECT_TRUE(version.dwPlatformId == 1 || version.dwPlatformId == 2) << version.dwPlatformId;
    version.dwOSVersionInfoSize = 100;
    EXPECT_EQ(platform::GetVersionExA(&version), 0);
}

TEST(VolumeServices, OnlyDirectoriesNameAVolume)
{
    support::TempDir dir;
    const std::string file = dir / "file", missing = dir / "missing";
    ASSERT_TRUE(support::WriteFile(file, "x"));
    void *kernel = platform::LoadLibraryA("KERNEL32.DLL");
    ASSERT_NE(kernel, nullptr);
    auto query = reinterpret_cast<platform::GetDiskFreeSpaceExAProc>(
        platform::GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    ASSERT_NE(query, nullptr);
    struct Case {
        std::string path;
        bool answers;
    } cases[] = {{dir.path(), true}, {file, false}, {missing, false}, {"", false}};
    for (const Case &c : cases) {
        std::uint64_t caller = 0, total = 0, free = 0;
        EXPECT_EQ(query(c.path.c_str(), &caller, &total, &free) != 0, c.answers) << "'" << c.path << "'";
        if (c.answers) {
            EXPECT_TRUE(free <= total && caller <= total && total > 0) << c.path;
        }
        unsigned int sectors, bytes, clusters, all;
        EXPECT_EQ(platform::GetDiskFreeSpaceA(c.path.c_str(), &sectors, &bytes, &clusters, &all) != 0,
                  c.answers)
            << "'" << c.path << "'";
    }
    platform::FreeLibrary(kernel);
}

}  // namespace
