// The directory services on the real system of each build: msvcrt.dll under
// Wine, the POSIX mapping on Linux. Both must answer alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each path goes through both queries: a plain file must exist without being a directory, and a
// missing or empty path must answer false to both.
TEST(DirectoryServices, ExistenceAndKindOfEntries)
{
    support::TempDir temp;
    fs::create_directory(temp / "dir");
    ASSERT_TRUE(support::WriteFile(temp / "file", "x"));
    struct Case {
        std::string path;
        bool exists, directory;
    } cases[] = {
        {temp / "dir", true, true},
        {support::Backslashed(temp / "dir"), true, true},
        {temp / "file", true, false},
        {temp / "missing", false, false},
        {temp.path() + "/missing/dir", false, false},
        {"", false, false},
    };
    for (const Case &c : cases) {
        // The quotes keep the empty path visible in a failure message.
        EXPECT_EQ(platform::EntryExists(c.path.c_str()), c.exists) << "'" << c.path << "'";
        EXPECT_EQ(platform::IsDirectory(c.path.c_str()), c.directory) << "'" << c.path << "'";
    }
}

TEST(DirectoryServices, MakeDirectoryMakesOneLevelOnce)
{
    support::TempDir temp;
    ASSERT_TRUE(support::WriteFile(temp / "file", "x"));
    const std::string made = support::Backslashed(temp / "made");
    EXPECT_TRUE(platform::MakeDirectory(made.c_str()));
    // Looked up by the plain spelling, so a directory made elsewhere, or with backslashes in its
    // name, fails here.
    EXPECT_TRUE(fs::is_directory(temp / "made"));
    EXPECT_FALSE(platform::MakeDirectory(made.c_str())) << "made twice";
    // In turn: the parent is missing, the name is taken by a file, the parent is a file.
    for (const std::string &path : {temp / "a" + "/b", temp / "file", temp / "file" + "/sub"})
        EXPECT_FALSE(platform::MakeDirectory(path.c_str())) << path;
    // The refused a/b must not leave its parent behind.
    EXPECT_FALSE(fs::exists(temp / "a"));
}

TEST(DirectoryServices, TheCurrentDriveHasACurrentDirectory)
{
    // 0 means the current drive; letters count from 1 for A:, so Z: is 26 and 27 names none.
    EXPECT_TRUE(platform::DriveHasCurrentDirectory(0));
    EXPECT_FALSE(platform::DriveHasCurrentDirectory(27)) << "no drive beyond Z:";
}

}  // namespace
