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

// The status of this path (of every path, where it is empty) cannot be
// read, for this cause.
std::string unreadable;
int unreadableCause;

int StatFailing(const char *path, struct stat *status)
{
    if (unreadable.empty() || path == unreadable) {
        errno = unreadableCause;
        return -1;
    }
    return support::kernel.stat(path, status);
}

// Both queries on one path, each with errno cleared before it: whether each
// answered, and the errno of each.
struct Answers {
    bool free, longest;
    int freeError, longestError;
};

Answers Ask(const std::string &path)
{
    Answers answers;
    errno = 0;
    answers.free = platform::VolumeFreeBytes(path.c_str(), nullptr).has_value();
    answers.freeError = errno;
    errno = 0;
    answers.longest = platform::LongestNameComponent(path.c_str(), "").has_value();
    answers.longestError = errno;
    return answers;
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
    support::Replaced<decltype(systemCalls.stat)> stat{systemCalls.stat, StatFailing};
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
            const Answers got = Ask(path);
            EXPECT_EQ(got.free, c.answers) << path << ": " << std::strerror(c.cause);
            EXPECT_EQ(got.longest, c.answers) << path << ": " << std::strerror(c.cause);
            if (!c.answers) {
                EXPECT_EQ(got.freeError, c.cause) << path;
                EXPECT_EQ(got.longestError, c.cause) << path;
            }
        }
    }
}

// A file is no directory, whatever errno held before: a path from the root
// passes over it, a relative one has no volume of its own (the free space
// query fails with ENOTDIR, the name length is the current directory's);
// and where not even the root can be reached the query ends, failing.
TEST(VolumeServices, AFileIsPassedOverAndTheRootEndsTheCut)
{
    support::TempDir temp;
    ASSERT_TRUE(support::WriteFile(temp / "file", "x"));
    const Answers fromTheRoot = Ask(temp / "file");
    EXPECT_TRUE(fromTheRoot.free && fromTheRoot.longest) << "the file's directory's volume";

    const fs::path before = fs::current_path();
    fs::current_path(temp.path());
    const Answers relative = Ask("file");
    fs::current_path(before);
    EXPECT_FALSE(relative.free);
    EXPECT_EQ(relative.freeError, ENOTDIR);
    EXPECT_TRUE(relative.longest) << "the current directory's volume";

    unreadable.clear();
    unreadableCause = EACCES;
    support::Replaced<decltype(systemCalls.stat)> stat{systemCalls.stat, StatFailing};
    const Answers unreachable = Ask(temp / "file");
    EXPECT_FALSE(unreachable.free || unreachable.longest);
}

// A drive or share names nothing here, so neither has a volume; errno says
// so, as it does for a path that names nothing.
TEST(VolumeServices, ADriveOrAShareNamesNoVolume)
{
    struct Case {
        const char *path, *root;
    } cases[] = {{"X:\\a", "X:\\"}, {"\\\\srv\\shr\\a", "\\\\srv\\shr\\"}};
    for (const Case &c : cases) {
        errno = 0;
        EXPECT_FALSE(platform::LongestNameComponent(c.path, c.root).has_value()) << c.path;
        EXPECT_EQ(errno, ENOENT) << c.path;
        errno = 0;
        EXPECT_FALSE(platform::VolumeFreeBytes(c.path, c.root).has_value()) << c.path;
        EXPECT_EQ(errno, ENOENT) << c.path;
    }
}

}  // namespace
