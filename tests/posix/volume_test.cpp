// The Linux volume services: which volume a path chooses, shown by a volume
// of short names beside the test's own volume of long ones, and which
// failures to read a prefix's status pass over it to a shorter one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "morvex.h"
#include "platform/os.h"
#include "posix/replaced_entry.h"
#include "posix/short_name_volume.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::posix::systemCalls;

enum class Volume { Short, Long };

TEST(ShortNameVolume, TheAnswerIsThatOfTheVolumeThePathChooses)
{
    support::TempDir temp;
    // Every path here has an empty root, so a volume of 12-byte names, the
    // current directory's or not, already counts as one of long names.
    for (unsigned int longest : {8u, 11u, 12u, 13u}) {
        const std::string name = "short" + std::to_string(longest);
        support::ShortNameVolume volume(temp / name, longest);
        if (volume.path().empty())
            GTEST_SKIP() << volume.why();
        struct Case {
            Volume current;    // where the current directory lies
            std::string path;  // "NULL" for a null pointer
            Volume asked;
        } cases[] = {
            {Volume::Long, volume.path(), Volume::Short},
            {Volume::Long, volume.path() + "/missing/name", Volume::Short},
            {Volume::Long, support::Backslashed(volume.path()) + "\\missing", Volume::Short},
            {Volume::Long, name, Volume::Long},
            {Volume::Long, "X:" + name, Volume::Long},
            {Volume::Short, "NULL", Volume::Short},
            {Volume::Short, "a long file name.text", Volume::Short},
            {Volume::Short, ".", Volume::Short},
            {Volume::Short, "X:a", Volume::Short},
            {Volume::Short, temp.path(), Volume::Long},
            {Volume::Short, support::Backslashed(temp.path()), Volume::Long},
            {Volume::Short, temp / "missing", Volume::Long},
        };
        const fs::path before = fs::current_path();
        for (const Case &c : cases) {
            fs::current_path(c.current == Volume::Short ? volume.path() : temp.path());
            const int got = UtlLongFilenameSupported(c.path == "NULL" ? nullptr : c.path.c_str());
            fs::current_path(before);
            const int expected = c.asked == Volume::Long || longest > 11 ? 1 : 0;
            EXPECT_EQ(got, expected) << c.path << " from the volume of "
                                     << (c.current == Volume::Short ? "short" : "long")
                                     << " names, names of at most " << longest << " bytes";
        }
    }
}

// The status of this path cannot be read, for this cause.
std::string unreadable;
int unreadableCause;

int StatFailingOnce(const char *path, struct stat *status)
{
    if (path == unreadable) {
        errno = unreadableCause;
        return -1;
    }
    return support::kernel.stat(path, status);
}

// A path from the root lies on the volume of its longest prefix that is a
// directory: a prefix missing, no directory or out of reach is passed
// over; one whose status cannot be read for another cause leaves the
// volume unknown, and the query fails with that cause.
TEST(VolumeServices, OnlyAPrefixThatNamesNoDirectoryIsPassedOver)
{
    support::TempDir temp;
    unreadable = temp / "dir";
    ASSERT_TRUE(fs::create_directory(unreadable));
    support::Replaced<decltype(systemCalls.stat)> stat{systemCalls.stat, StatFailingOnce};
    struct Case {
        int cause;
        bool answers;
    } cases[] = {
        {ENOENT, true}, {ENOTDIR, true}, {EACCES, true}, {ELOOP, true}, {ENAMETOOLONG, true},
        {EIO, false},   {ENOMEM, false}, {EOVERFLOW, false},
    };
    for (const Case &c : cases) {
        unreadableCause = c.cause;
        for (const std::string &path : {unreadable, unreadable + "/below"}) {
            errno = 0;
            const bool free = platform::VolumeFreeBytes(path.c_str(), nullptr).has_value();
            const int freeError = errno;
            errno = 0;
            const bool longest = platform::LongestNameComponent(path.c_str(), "").has_value();
            const int longestError = errno;
            EXPECT_EQ(free, c.answers) << path << ": " << std::strerror(c.cause);
            EXPECT_EQ(longest, c.answers) << path << ": " << std::strerror(c.cause);
            if (!c.answers) {
                EXPECT_EQ(freeError, c.cause) << path;
                EXPECT_EQ(longestError, c.cause) << path;
            }
        }
    }
}

}  // namespace
