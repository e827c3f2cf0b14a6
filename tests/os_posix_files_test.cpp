// The POSIX mapping of the runtime's file services.
// The Windows build forwards to the real ones, which Wine tests for itself.
#ifndef _WIN32
#include <gtest/gtest.h>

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

// Covers both outcomes of the conversion: accepted paths are compared character by character,
// refused ones by errno alone. The empty path is accepted and stays empty. Forward and backward
// slashes may be mixed, as in "a\b/c\\", which keeps both of its trailing separators.
TEST(PosixPath, BackslashesBecomeSlashesAndForeignFormsNameNothing)
{
    // Exactly fills the buffer together with its terminator; the two overlong rows below start one
    // character beyond this.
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
        // Fills buffer and guard with a known byte, so that any change to the guard shows up after
        // the call.
        std::memset(&out, '#', sizeof out);
        errno = 0;
        const bool converted = platform::ToPosixPath(c.path.c_str(), out.path);
        EXPECT_EQ(converted, c.error == 0) << shown;
        if (converted) {
            EXPECT_EQ(std::string(out.path), c.posix) << shown;
        } else {
            EXPECT_EQ(errno, c.error) << shown;
        }
        // Checked for refused paths too, since an overlong path must be turned down without
        // writing past the buffer.
        EXPECT_EQ(out.after[0], '#') << shown;
    }
}

// Compares the mode word from _stat with the runtime's kind codes, in the top four bits, and with
// the permission bits, in the low nine. For the plain file, 0x8000 | 0640 is split by the masks
// into 0x8000 and 0640.
TEST(PosixFiles, StatReportsKindsAsTheRuntimeDoes)
{
    support::TempDir temp;
    fs::create_directory(temp / "dir");
    ASSERT_TRUE(support::WriteFile(temp / "file", "x"));
    // Set explicitly because the mode of a newly written file depends on the umask of the process
    // running the test.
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
    // A socket has no kind of its own here and is reported as a character device, like /dev/null.
    // Passing on 0xC000 would make a caller that tests 0x4000 take it for a directory.
    for (const Case &c : cases) {
        platform::FileStatus status{};
        EXPECT_EQ(platform::_stat(c.path.c_str(), &status), 0) << c.path;
        EXPECT_EQ(status.st_mode & 0xF000, c.mode & 0xF000) << c.path;
        // Rows without permission bits leave them unchecked, as those of the directory, the socket
        // and /dev/null depend on the system and the umask.
        if ((c.mode & 0777) != 0) {
            EXPECT_EQ(status.st_mode & 0777, c.mode & 0777) << c.path;
        }
    }
}

// All three calls must report the same errno for a path, whether the conversion refuses it or the
// system finds no parent directory.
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
        // Reset before each call, since the preceding one has just left the very code expected
        // here.
        errno = 0;
        EXPECT_NE(platform::_mkdir(c.path.c_str()), 0) << c.path.substr(0, 40);
        EXPECT_EQ(errno, c.error) << c.path.substr(0, 40);
    }
    EXPECT_TRUE(fs::is_empty(here));
}

// Creates a directory through a path written wholly with backslashes, then looks for it under its
// native name. Without the conversion, mkdir would take the entire string as one file name in the
// current directory.
TEST(PosixFiles, MkdirAndAccessGoThroughBackslashedPaths)
{
    support::TempDir temp;
    std::string path = temp.path() + "\\made";
    // Turns "/tmp/x\made" into "\tmp\x\made"; the single leading backslash keeps it from being
    // read as a share.
    std::replace(path.begin(), path.end(), '/', '\\');
    EXPECT_NE(platform::_access(path.c_str(), 0), 0);
    EXPECT_EQ(platform::_mkdir(path.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(temp / "made"));
    EXPECT_EQ(platform::_access(path.c_str(), 0), 0);
    // A second attempt has to fail with EEXIST, which lets a caller tell an existing directory
    // from a real failure.
    errno = 0;
    EXPECT_NE(platform::_mkdir(path.c_str()), 0);
    EXPECT_EQ(errno, EEXIST);
}

// Drive 0 yields the caller's own buffer, filled with the working directory; any other number
// yields null.
TEST(PosixFiles, OnlyTheCurrentDriveHasACurrentDirectory)
{
    char buffer[261];
    ASSERT_EQ(platform::_getdcwd(0, buffer, 260), buffer);
    EXPECT_EQ(fs::path(buffer), fs::current_path());
    for (int drive : {-3, 1, 3, 26, 27}) {
        // Refilled for each drive to show that a refused call leaves the buffer untouched.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(platform::_getdcwd(drive, buffer, 260), nullptr) << drive;
        EXPECT_EQ(buffer[0], '#') << drive;
    }
    // One byte holds only the terminator, and even the root directory needs two.
    EXPECT_EQ(platform::_getdcwd(0, buffer, 1), nullptr);
    // A null buffer gives null here, with no buffer allocated on the caller's behalf.
    EXPECT_EQ(platform::_getdcwd(0, nullptr, 260), nullptr);
}

}  // namespace
#endif
