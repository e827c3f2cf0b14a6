// The POSIX mapping of the runtime's file services and the kernel's copy.
// The Windows build forwards to the real ones, which Wine tests for itself.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/posix_path.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string &directory)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PosixPath, BackslashesBecomeSlashesAndForeignFormsNameNothing)
{
    const std::string longest(platform::kPosixPathSize - 1, 'p');
    struct Case {
        std::string path;
        std::string posix;
        int error;  // 0 when the conversion succeeds
    } cases[] = {
        {"\\a\\b", "/a/b", 0},
        {"a\\b/c\\\\", "a/b/c//", 0},
        {"", "", 0},
        {"\\/x", "//x", 0},
        {longest, longest, 0},
        {"C:\\a", "", ENOENT},
        {"c:", "", ENOENT},
        {"1:x", "", ENOENT},
        {"\\\\srv\\shr\\a", "", ENOENT},
        {"\\\\", "", ENOENT},
        {std::string(platform::kPosixPathSize, 'p'), "", ENAMETOOLONG},
        {std::string(3 * platform::kPosixPathSize, 'p'), "", ENAMETOOLONG},
    };
    for (const Case &c : cases) {
        const std::string shown = c.path.substr(0, 40);
        struct {
            char path[platform::kPosixPathSize];
            char after[16];
        } out;
        std::memset(&out, '#', sizeof out);
        errno = 0;
        const bool converted = platform::ToPosixPath(c.path.c_str(), out.path);
        EXPECT_EQ(converted, c.error == 0) << shown;
        if (converted) {
            EXPECT_EQ(std::string(out.path), c.posix) << shown;
        } else {
            EXPECT_EQ(errno, c.error) << shown;
        }
        EXPECT_EQ(out.after[0], '#') << shown;
    }
}

TEST(PosixFiles, StatReportsKindsAsTheRuntimeDoes)
{
    support::TempDir temp;
    fs::create_directory(temp / "dir");
    ASSERT_TRUE(support::WriteFile(temp / "file", "x"));
    fs::permissions(temp / "file", fs::perms(0640));
    ASSERT_EQ(mkfifo((temp / "fifo").c_str(), 0600), 0);
    const std::string socketPath = temp / "sock";
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(sock);
    struct Case {
        std::string path;
        unsigned int mode;
    } cases[] = {
        {temp / "dir", 0x4000},
        {temp / "file", 0x8000 | 0640},
        {temp / "fifo", 0x1000 | 0600},
        {"/dev/null", 0x2000},
        {socketPath, 0x2000},  // its own kind code would carry the directory bit
    };
    for (const Case &c : cases) {
        platform::FileStatus status{};
        EXPECT_EQ(platform::_stat(c.path.c_str(), &status), 0) << c.path;
        EXPECT_EQ(status.st_mode & 0xF000, c.mode & 0xF000) << c.path;
        if ((c.mode & 0777) != 0) {
            EXPECT_EQ(status.st_mode & 0777, c.mode & 0777) << c.path;
        }
    }
}

TEST(PosixFiles, ServicesFailOnWhatPosixCannotName)
{
    support::TempDir temp;
    const std::string here = temp.path();
    const std::string tooLong = here + "/" + std::string(platform::kPosixPathSize, 'n');
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {"C:" + here, ENOENT},
        {"\\\\srv\\shr\\dir", ENOENT},
        {tooLong, ENAMETOOLONG},
        {here + "/missing/x", ENOENT},
    };
    for (const Case &c : cases) {
        platform::FileStatus status{};
        errno = 0;
        EXPECT_EQ(platform::_access(c.path.c_str(), 0), -1) << c.path.substr(0, 40);
        EXPECT_EQ(errno, c.error) << c.path.substr(0, 40);
        errno = 0;
        EXPECT_EQ(platform::_stat(c.path.c_str(), &status), -1) << c.path.substr(0, 40);
        EXPECT_EQ(errno, c.error) << c.path.substr(0, 40);
        errno = 0;
        EXPECT_NE(platform::_mkdir(c.path.c_str()), 0) << c.path.substr(0, 40);
        EXPECT_EQ(errno, c.error) << c.path.substr(0, 40);
    }
    EXPECT_TRUE(fs::is_empty(here));
}

TEST(PosixFiles, MkdirAndAccessGoThroughBackslashedPaths)
{
    support::TempDir temp;
    std::string path = temp.path() + "\\made";
    std::replace(path.begin(), path.end(), '/', '\\');
    EXPECT_NE(platform::_access(path.c_str(), 0), 0);
    EXPECT_EQ(platform::_mkdir(path.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(temp / "made"));
    EXPECT_EQ(platform::_access(path.c_str(), 0), 0);
    errno = 0;
    EXPECT_NE(platform::_mkdir(path.c_str()), 0);
    EXPECT_EQ(errno, EEXIST);
}

TEST(PosixFiles, OnlyTheCurrentDriveHasACurrentDirectory)
{
    char buffer[261];
    ASSERT_EQ(platform::_getdcwd(0, buffer, 260), buffer);
    EXPECT_EQ(fs::path(buffer), fs::current_path());
    for (int drive : {-3, 1, 3, 26, 27}) {
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(platform::_getdcwd(drive, buffer, 260), nullptr) << drive;
        EXPECT_EQ(buffer[0], '#') << drive;
    }
    EXPECT_EQ(platform::_getdcwd(0, buffer, 1), nullptr);
    EXPECT_EQ(platform::_getdcwd(0, nullptr, 260), nullptr);
}

TEST(PosixCopy, KeepsPermissionsAndModificationTime)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    struct Case {
        std::string content;
        unsigned mode;
    } cases[] = {{"short", 0644}, {std::string(3 << 20, 'x'), 0750}, {"", 0400}, {"r", 0604}};
    for (const Case &c : cases) {
        fs::remove(source);
        ASSERT_TRUE(support::WriteFile(source, c.content));
        chmod(source.c_str(), c.mode);
        const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
        EXPECT_NE(platform::CopyFileA(source.c_str(), target.c_str(), 0), 0) << c.mode;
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
    ASSERT_EQ(link(file.c_str(), (temp / "hard").c_str()), 0);
    fs::create_symlink(file, temp / "soft");
    std::string backslashed = file;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string spellings[] = {
        file, backslashed, temp.path() + "/d/./file", temp.path() + "//d//file",
        temp.path() + "/d/../d/file", temp / "hard", temp / "soft",
    };
    for (const std::string &spelling : spellings) {
        errno = 0;
        EXPECT_EQ(platform::CopyFileA(file.c_str(), spelling.c_str(), 0), 0) << spelling;
        EXPECT_NE(errno, 0) << spelling;
        EXPECT_EQ(platform::CopyFileA(spelling.c_str(), file.c_str(), 0), 0) << spelling;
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
        int failIfExists;
        int error;
    } cases[] = {
        {temp / "missing", target, 0, ENOENT},
        {temp / "dir", target, 0, EISDIR},
        {"/dev/zero", target, 0, EINVAL},
        {source, target, 1, EEXIST},
        {source, temp / "dir", 0, EISDIR},
        {source, "C:" + target, 0, ENOENT},
        {"\\\\srv\\shr\\x", target, 0, ENOENT},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(support::WriteFile(target, "old"));
        errno = 0;
        EXPECT_EQ(platform::CopyFileA(c.from.c_str(), c.to.c_str(), c.failIfExists), 0) << c.from;
        EXPECT_EQ(errno, c.error) << c.from << " -> " << c.to;
        EXPECT_EQ(support::ReadFile(target), "old") << c.from;
        EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"dir", "source", "target"}))
            << c.from;
        EXPECT_TRUE(fs::is_empty(temp / "dir")) << c.from;
    }
    fs::remove(target);
    EXPECT_NE(platform::CopyFileA(source.c_str(), target.c_str(), 1), 0);
    EXPECT_EQ(support::ReadFile(target), "new");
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
    small.rlim_cur = 64 * 1024;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int toFresh = platform::CopyFileA(source.c_str(), fresh.c_str(), 0);
    int ontoOld = platform::CopyFileA(source.c_str(), old.c_str(), 0);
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
    ASSERT_NE(platform::CopyFileA("/proc/self/cmdline", target.c_str(), 0), 0);
    const std::string copied = support::ReadFile(target);
    EXPECT_FALSE(copied.empty());
    EXPECT_EQ(copied, support::ReadFile("/proc/self/cmdline"));
}

}  // namespace
#endif
