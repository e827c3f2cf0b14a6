// The Linux copy: what it keeps, when it replaces a destination whole and
// when it writes into it, and what a failure or a kill leaves. The Windows
// build calls the system's copy, which Wine tests for itself.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Gives the sorted entry names of one directory, so a test can compare them with a literal list
// and catch a stray temporary file. It does not descend: what lies in a subdirectory needs a check
// of its own.
std::vector<std::string> Names(const std::string &directory)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so without this the comparisons would depend on the
    // file system.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PosixCopy, KeepsPermissionsAndModificationTime)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    // The target stays from one case to the next: the first copy creates it and the later ones
    // replace it. The last finds it with mode 0400 from the case before, and must still succeed.
    struct Case {
        std::string content;
        unsigned mode;
    } cases[] = {{"short", 0644}, {std::string(3 << 20, 'x'), 0750}, {"", 0400}, {"r", 0604}};
    for (const Case &c : cases) {
        // After the 0400 case an ordinary user could not open the source for writing again, so it
        // is removed first.
        fs::remove(source);
        ASSERT_TRUE(support::WriteFile(source, c.content));
        chmod(source.c_str(), c.mode);
        // Access time, then modification time. Set after the write, which would itself move the
        // modification time; the odd nanoseconds expose a copy that keeps whole seconds only.
        const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
        EXPECT_NE(platform::CopyFileReplacing(source.c_str(), target.c_str()), 0) << c.mode;
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.mode;
        EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec) << c.mode;
        EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec) << c.mode;
        EXPECT_EQ(support::ReadFile(target) == c.content, true) << c.mode;
        EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"source", "target"}));
    }
}

TEST(PosixCopy, OntoItselfUnderAnySpellingFailsAndChangesNothing)
{
    support::TempDir temp;
    fs::create_directory(temp / "d");
    const std::string file = temp / "d" + "/file";
    ASSERT_TRUE(support::WriteFile(file, "precious"));
    // A hard link shares no path text with the file and is no symlink to resolve, so only the
    // identity of the file itself can show that the two are one.
    ASSERT_EQ(link(file.c_str(), (temp / "hard").c_str()), 0);
    fs::create_symlink(file, temp / "soft");
    std::string backslashed = file;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string spellings[] = {
        file, backslashed, temp.path() + "/d/./file", temp.path() + "//d//file",
        temp.path() + "/d/../d/file", temp / "hard", temp / "soft",
    };
    for (const std::string &spelling : spellings) {
        // Cleared so that the non-zero value checked below must come from this call.
        errno = 0;
        EXPECT_EQ(platform::CopyFileReplacing(file.c_str(), spelling.c_str()), 0) << spelling;
        EXPECT_NE(errno, 0) << spelling;
        // The other direction too: here the alias is the source and the plain name the
        // destination.
        EXPECT_EQ(platform::CopyFileReplacing(spelling.c_str(), file.c_str()), 0) << spelling;
        EXPECT_EQ(support::ReadFile(file), "precious") << spelling;
    }
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"d", "hard", "soft"}));
    EXPECT_EQ(Names(temp / "d"), (std::vector<std::string>{"file"}));
}

TEST(PosixCopy, RefusalsLeaveTheDestinationWhole)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    fs::create_directory(temp / "dir");
    struct Case {
        std::string from, to;
        int error;
    } cases[] = {
        {temp / "missing", target, ENOENT},
        {temp / "dir", target, EISDIR},
        {"/dev/zero", target, EINVAL},
        {source, temp / "dir", EISDIR},
        {source, "/dev/null", EINVAL},
        {source, "C:" + target, ENOENT},
        {"\\\\srv\\shr\\x", target, ENOENT},
    };
    for (const Case &c : cases) {
        // Written afresh so that each case starts from "old", including those whose destination is
        // some other path.
        ASSERT_TRUE(support::WriteFile(target, "old"));
        errno = 0;
        EXPECT_FALSE(platform::CopyFileReplacing(c.from.c_str(), c.to.c_str())) << c.from;
        EXPECT_EQ(errno, c.error) << c.from << " -> " << c.to;
        EXPECT_EQ(support::ReadFile(target), "old") << c.from;
        EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"dir", "source", "target"}))
            << c.from;
        // A directory as destination is refused, not taken as a place to put a file named after
        // the source.
        EXPECT_TRUE(fs::is_empty(temp / "dir")) << c.from;
    }
}

// A copy that fails part-way, for want of room: a limit on the size of
// the files this process may write makes every write past it fail.
TEST(PosixCopy, AFailedWriteLeavesNoPartialFileAndTheOldDestinationWhole)
{
    support::TempDir temp;
    const std::string source = temp / "source", fresh = temp / "fresh", old = temp / "old";
    ASSERT_TRUE(support::WriteFile(source, std::string(256 * 1024, 's')));
    ASSERT_TRUE(support::WriteFile(old, "old"));
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privilege. The source of 256
    // KiB is four times this limit, so no complete copy can be written.
    small.rlim_cur = 64 * 1024;
    // The default action of SIGXFSZ ends the process; ignored, the write past the limit fails with
    // an error instead.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int toFresh = platform::CopyFileReplacing(source.c_str(), fresh.c_str());
    int ontoOld = platform::CopyFileReplacing(source.c_str(), old.c_str());
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(toFresh, 0);
    EXPECT_EQ(ontoOld, 0);
    EXPECT_EQ(support::ReadFile(old), "old");
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"old", "source"}));
}

TEST(PosixCopy, FilesTheKernelCannotSizeAreStillCopied)
{
    // /proc files report no size, so the kernel's copy sees nothing to copy.
    support::TempDir temp;
    const std::string target = temp / "cmdline";
    ASSERT_NE(platform::CopyFileReplacing("/proc/self/cmdline", target.c_str()), 0);
    const std::string copied = support::ReadFile(target);
    // Without this, an empty copy and a failed read of the original would compare equal below.
    EXPECT_FALSE(copied.empty());
    EXPECT_EQ(copied, support::ReadFile("/proc/self/cmdline"));
}

}  // namespace
#endif
