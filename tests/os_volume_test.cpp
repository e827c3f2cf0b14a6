// The volume services on the real system of each build: Wine's own kernel32
// on Windows, statvfs on Linux. Both must answer alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "names/path_forms.h"
#include "platform/os.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The root that the library's functions pass with the path.
std::optional<std::string> RootOf(const std::string &path)
{
    char root[kPathBufferSize];
    if (!GetRootPath(path.c_str(), root))
        return std::nullopt;
    return std::string(root);
}

std::optional<std::uint64_t> FreeBytes(const std::string &path)
{
    std::optional<std::string> root = RootOf(path);
    return platform::VolumeFreeBytes(path.c_str(), root ? root->c_str() : nullptr);
}

TEST(VolumeServices, FreeBytesOfTheVolumeAPathLiesOn)
{
    support::TempDir temp;
    ASSERT_TRUE(support::WriteFile(temp / "file", "x"));
    const std::uint64_t capacity = fs::space(temp.path()).capacity;
    struct Case {
        std::string path;
        bool answers;
    } cases[] = {
        {temp.path(), true},
        {temp / "missing" + "/dir", true},  // on the volume of its root
        {temp / "file", true},
        {"", false},       // the empty root names nothing
        {"\\\\srv", false},  // no root at all, nor a volume
        {"0:\\x", false},    // a drive that does not exist
    };
    for (const Case &c : cases) {
        std::optional<std::uint64_t> bytes = FreeBytes(c.path);
        EXPECT_EQ(bytes.has_value(), c.answers) << "'" << c.path << "'";
        if (bytes) {
            EXPECT_LE(*bytes, capacity) << c.path;
        }
    }
    std::optional<std::uint64_t> current = platform::VolumeFreeBytes(nullptr, nullptr);
    ASSERT_TRUE(current.has_value()) << "NULL: the current directory's volume";
    // Without a root of its own a directory names its volume, a file none.
    fs::create_directory(temp / "dir");
    const fs::path before = fs::current_path();
    fs::current_path(temp.path());
    const bool directoryAnswers = FreeBytes("dir").has_value();
    const bool fileAnswers = FreeBytes("file").has_value();
    fs::current_path(before);
    EXPECT_TRUE(directoryAnswers) << "dir, from the current directory";
    EXPECT_FALSE(fileAnswers) << "file, from the current directory";
}

TEST(VolumeServices, LongestNameComponentOfAVolume)
{
    support::TempDir temp;
    struct Case {
        std::string path;
        bool answers;
    } cases[] = {
        {temp.path(), true},
        {temp / "missing", true},
        {"relative\\name", true},  // the current directory's volume
        {"0:\\x", false},
    };
    for (const Case &c : cases) {
        std::optional<std::string> root = RootOf(c.path);
        ASSERT_TRUE(root) << c.path;
        std::optional<unsigned int> longest =
            platform::LongestNameComponent(c.path.c_str(), root->c_str());
        EXPECT_EQ(longest.has_value(), c.answers) << c.path;
        if (longest) {
            EXPECT_GE(*longest, 255u) << c.path;
        }
    }
    // NULL, and a path whose form gives no root: the current directory's volume.
    for (const char *root : {"", static_cast<const char *>(nullptr)}) {
        std::optional<unsigned int> current = platform::LongestNameComponent(nullptr, root);
        ASSERT_TRUE(current.has_value()) << (root != nullptr ? "empty root" : "no root");
        EXPECT_GE(*current, 255u);
    }
}

}  // namespace
