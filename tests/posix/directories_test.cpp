// The POSIX mapping of paths and of the directory services: what Windows
// names and POSIX cannot, and the kinds of entry that are no directory.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/os.h"
#include "platform/os_posix_path.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Feeds the path conversion and the directory services tables of paths and compares result and
// errno with what each row expects. The first test calls the conversion directly; the others go
// through the services with real entries in a temporary directory, so the same foreign or overlong
// forms are checked at both levels. Errno is cleared before the calls whose error is compared,
// since a successful call need not reset it. The last test also moves the process's current
// directory and has to put it back.
TEST(PosixPath, BackslashesBecomeSlashesAndForeignFormsNameNothing)
{
    // The longest path that fits: one byte of the buffer is left for the terminator.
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
        // Two char arrays lie next to each other without padding, so a write one byte past path
        // lands in after[0].
        struct {
            char path[platform::kPosixPathSize];
            char after[16];
        } out;
        // The fill makes both an overrun and a missing terminator visible.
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
    char out[platform::kPosixPathSize];
    errno = 0;
    EXPECT_FALSE(platform::ToPosixPath(nullptr, out));
    EXPECT_EQ(errno, EFAULT) << "no path";
}

TEST(PosixDirectories, OnlyADirectoryIsOneWhateverElseExists)
{
    support::TempDir temp;
    fs::create_directory(temp / "dir");
    ASSERT_TRUE(support::WriteFile(temp / "file", "x"));
    ASSERT_EQ(mkfifo((temp / "fifo").c_str(), 0600), 0);
    const std::string socketPath = temp / "sock";
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because the strcpy below also writes the terminator into the fixed array.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding creates the socket's entry in the file system, and it stays there after the
    // descriptor is closed.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(sock);
    fs::create_directory_symlink(temp / "dir", temp / "link");
    struct Case {
        std::string path;
        bool directory;
    } cases[] = {
        {temp / "dir", true},
        {temp / "link", true},  // followed, as the runtime's status call does
        {temp / "file", false},
        {temp / "fifo", false},
        {"/dev/null", false},
        {socketPath, false},  // its kind code shares bits with a directory's
    };
    for (const Case &c : cases) {
        EXPECT_EQ(platform::IsDirectory(c.path.c_str()), c.directory) << c.path;
        EXPECT_TRUE(platform::EntryExists(c.path.c_str())) << c.path;
    }
}

// As the Windows runtime makes a directory open to everyone, the library
// asks for every permission and leaves the caller's umask to take some.
TEST(PosixDirectories, AMadeDirectoryHasTheModeOfOneMadeForEveryone)
{
    support::TempDir temp;
    // Made under the same umask as the directory below, so the comparison holds for any umask:
    // with 022 both end up as 0755.
    ASSERT_EQ(mkdir((temp / "reference").c_str(), 0777), 0);
    ASSERT_TRUE(platform::MakeDirectory((temp / "made").c_str()));
    struct stat reference, made;
    ASSERT_EQ(stat((temp / "reference").c_str(), &reference), 0);
    ASSERT_EQ(stat((temp / "made").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode, reference.st_mode);
}

TEST(PosixDirectories, ServicesFailOnWhatPosixCannotName)
{
    support::TempDir temp;
    const std::string here = temp.path();
    // The last name alone is as long as the whole buffer, so the path is too long however short
    // the temporary directory's own path is.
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
        const std::string shown = c.path.substr(0, 40);
        errno = 0;
        EXPECT_FALSE(platform::EntryExists(c.path.c_str())) << shown;
        EXPECT_EQ(errno, c.error) << shown;
        errno = 0;
        EXPECT_FALSE(platform::IsDirectory(c.path.c_str())) << shown;
        EXPECT_EQ(errno, c.error) << shown;
        errno = 0;
        EXPECT_FALSE(platform::MakeDirectory(c.path.c_str())) << shown;
        EXPECT_EQ(errno, c.error) << shown;
    }
    // The failed calls must leave nothing behind, not even the absent parent "missing".
    EXPECT_TRUE(fs::is_empty(here));
}

// The current directory stands for drive 0, while it fits the 260 bytes
// that the Windows runtime is given for it.
TEST(PosixDirectories, OnlyTheCurrentDriveHasACurrentDirectory)
{
    EXPECT_TRUE(platform::DriveHasCurrentDirectory(0));
    for (int drive : {-3, 1, 3, 26, 27}) {
        errno = 0;
        EXPECT_FALSE(platform::DriveHasCurrentDirectory(drive)) << drive;
        EXPECT_EQ(errno, ENOENT) << drive << ": a drive that does not exist";
    }

    support::TempDir temp;
    const fs::path before = fs::current_path();
    fs::path deep = temp.path();
    // Each pass adds "/d", two bytes, so a shorter start ends at 260 or 261 bytes and the parent
    // has 258 or 259: one just too long, the other just fitting.
    while (deep.string().size() < 260)  // 259 bytes and the terminator fit
        deep /= "d";
    fs::create_directories(deep);
    fs::current_path(deep.parent_path());
    // Both results are kept and checked only after the old directory is restored, as the current
    // directory is shared by the whole process.
    const bool fitting = platform::DriveHasCurrentDirectory(0);
    fs::current_path(deep);
    const bool tooLong = platform::DriveHasCurrentDirectory(0);
    fs::current_path(before);
    EXPECT_TRUE(fitting) << deep.parent_path();
    EXPECT_FALSE(tooLong) << deep;
}

}  // namespace
