// The Linux copy: what it keeps, when it replaces a destination whole and
// when it writes into it, and what a failure or a kill leaves. The Windows
// build calls the system's copy, which Wine tests for itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os.h"
#include "platform/os_posix_path.h"
#include "posix/copy_faults.h"
#include "posix/replaced_entry.h"
#include "support/child_exit.h"
#include "support/emulation.h"
#include "support/standard_input.h"
#include "support/temp_dir.h"
#include "support/volumes.h"

namespace {

using support::kUnderQemu;

namespace fs = std::filesystem;

using support::Names;

struct stat Status(const std::string &path)
{
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Whether two files hold the same bytes, read a MiB at a time.
bool SameContent(const std::string &a, const std::string &b)
{
    int first = open(a.c_str(), O_RDONLY), second = open(b.c_str(), O_RDONLY);
    std::vector<char> one(1 << 20), two(1 << 20);
    bool same = first >= 0 && second >= 0;
    for (ssize_t got = 1; same && got > 0;) {
        got = read(first, one.data(), one.size());
        same = got >= 0 && read(second, two.data(), two.size()) == got &&
               std::memcmp(one.data(), two.data(), static_cast<std::size_t>(got)) == 0;
    }
    close(first);
    close(second);
    return same;
}

// An open file of the old destination: what it reads after the copy tells
// whether the copy wrote into that file or replaced it with another.
class Held {
public:
    explicit Held(const std::string &path) : descriptor_(open(path.c_str(), O_RDONLY)) {}
    ~Held() { close(descriptor_); }
    std::string Content() const
    {
        std::string bytes(4096, '\0');
        ssize_t got = pread(descriptor_, bytes.data(), bytes.size(), 0);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }

private:
    int descriptor_;
};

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
        EXPECT_EQ(platform::CopyFileReplacing(file.c_str(), spelling.c_str()), 0) << spelling;
        EXPECT_NE(errno, 0) << spelling;
        EXPECT_EQ(platform::CopyFileReplacing(spelling.c_str(), file.c_str()), 0) << spelling;
        EXPECT_EQ(support::ReadFile(file), "precious") << spelling;
    }
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"d", "hard", "soft"}));
    EXPECT_EQ(Names(temp / "d"), (std::vector<std::string>{"file"}));
}

// A null device of the test's own where it may make one (as root, on a
// volume that allows devices), else the system's: a copy that wrongly
// took a device for a file then replaces the test's node, not the
// /dev/null of every other program on the machine. Without root the
// system's cannot be replaced.
std::string NullDevice(const support::TempDir &dir)
{
    const std::string node = dir / "null";
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        const int descriptor = open(node.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor >= 0) {
            close(descriptor);
            return node;
        }
        unlink(node.c_str());
    }
    return "/dev/null";
}

TEST(PosixCopy, RefusalsLeaveTheDestinationWhole)
{
    support::TempDir temp, devices;
    const std::string null = NullDevice(devices);
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    fs::create_directory(temp / "dir");
    // Neither end of a FIFO waits for the other side.
    ASSERT_EQ(mkfifo((temp / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string from, to;
        int error;
    };
    std::vector<Case> cases = {
        {temp / "missing", target, ENOENT},
        {temp / "dir", target, EISDIR},
        {"/dev/zero", target, EINVAL},
        {temp / "fifo", target, EINVAL},
        {source, temp / "fifo", EINVAL},
        {source, temp / "dir", EISDIR},
        {source, null, EINVAL},
        {source, temp / "missing" + "/target", ENOENT},
        {source, "C:" + target, ENOENT},
        {"\\\\srv\\shr\\x", target, ENOENT},
    };
    // A directory at the root: its directory is "/" itself. One that is a
    // mount of its own, so that no exchange can ever move it. qemu-user
    // opens "/" as the target system's library tree, where the name is
    // missing, so there the copy would make a new file.
    if (!support::kUnderQemu)
        cases.push_back({source, "/proc", EISDIR});
    for (const Case &c : cases) {
        ASSERT_TRUE(support::WriteFile(target, "old"));
        errno = 0;
        EXPECT_FALSE(platform::CopyFileReplacing(c.from.c_str(), c.to.c_str())) << c.from;
        EXPECT_EQ(errno, c.error) << c.from << " -> " << c.to;
        EXPECT_EQ(support::ReadFile(target), "old") << c.from;
        EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"dir", "fifo", "source", "target"}))
            << c.from;
        EXPECT_TRUE(fs::is_empty(temp / "dir")) << c.from;
    }
    struct stat device;
    ASSERT_EQ(stat(null.c_str(), &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << null;
}

// A tmpfs of its own in a directory, which the test fills and then makes
// read-only; unmounted when the object goes. path() is empty where the
// system refuses the mount, and why() says why.
class ReadOnlyVolume {
public:
    explicit ReadOnlyVolume(const std::string &point) : point_(point)
    {
        fs::create_directory(point_);
        if (mount("morvex-read-only", point_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            why_ = std::strerror(errno);
        else
            mounted_ = true;
    }
    ~ReadOnlyVolume()
    {
        if (mounted_)
            umount2(point_.c_str(), MNT_DETACH);
    }
    std::string path() const { return mounted_ ? point_ : std::string(); }
    const std::string &why() const { return why_; }
    bool MakeReadOnly()
    {
        return mount(nullptr, point_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string point_, why_;
    bool mounted_ = false;
};

// Onto a read-only volume: a directory is refused as it is anywhere
// (EISDIR), since no volume lets a copy replace one; a file or a new name
// fails where the volume refuses the write (EROFS). Nothing changes.
TEST(PosixCopy, OntoAReadOnlyVolumeEachFailureNamesItsCause)
{
    support::TempDir temp;
    const std::string source = temp / "source";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    ReadOnlyVolume volume(temp / "ro");
    if (volume.path().empty())
        GTEST_SKIP() << "mounting a tmpfs was refused: " << volume.why();
    const std::string ro = volume.path();
    fs::create_directory(ro + "/dir");
    ASSERT_TRUE(support::WriteFile(ro + "/file", "old"));
    ASSERT_TRUE(volume.MakeReadOnly()) << std::strerror(errno);
    struct Case {
        std::string target;
        int error;
    } cases[] = {
        {ro + "/dir", EISDIR},
        {ro + "/file", EROFS},
        {ro + "/new", EROFS},
        {ro + "/dir/new", EROFS},
    };
    for (const Case &c : cases) {
        errno = 0;
        EXPECT_FALSE(platform::CopyFileReplacing(source.c_str(), c.target.c_str())) << c.target;
        EXPECT_EQ(errno, c.error) << c.target << ": " << std::strerror(errno);
    }
    EXPECT_EQ(Names(ro), (std::vector<std::string>{"dir", "file"}));
    EXPECT_TRUE(fs::is_empty(ro + "/dir"));
    EXPECT_EQ(support::ReadFile(ro + "/file"), "old");
}

// The kernel may move fewer bytes than asked, or be interrupted by a signal
// before it moves any: each transfer is taken up where it stopped, by the
// kernel's copy and by the writes of the copy through a buffer alike.
TEST(PosixCopy, ShortOrInterruptedTransfersStillCopyEverything)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    std::string content(300000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 % 251);
    ASSERT_TRUE(support::WriteFile(source, content));
    struct Case {
        const char *what;
        support::CopyFaults faults;
    } cases[] = {
        {"copy_file_range moves 4000 bytes a call", {.refuseClone = true, .kernelCopyMost = 4000}},
        {"copy_file_range interrupted once", {.refuseClone = true, .kernelCopyInterrupts = 1}},
        {"copy_file_range interrupted three times, then short",
         {.refuseClone = true, .kernelCopyInterrupts = 3, .kernelCopyMost = 99999}},
        {"pwrite writes 1000 bytes a call",
         {.refuseClone = true, .kernelCopyError = ENOSYS, .writeMost = 1000}},
        {"pwrite interrupted once",
         {.refuseClone = true, .kernelCopyError = ENOSYS, .writeInterrupts = 1}},
        {"pwrite interrupted twice, then short",
         {.refuseClone = true, .kernelCopyError = ENOSYS, .writeInterrupts = 2, .writeMost = 65535}},
        // As a destination that cannot seek: written in order instead.
        {"pwrite refused with ESPIPE",
         {.refuseClone = true, .kernelCopyError = ENOSYS, .writeError = ESPIPE}},
    };
    for (const Case &c : cases) {
        fs::remove(target);
        support::FaultsMet met;
        bool copied;
        {
            support::InjectedCopyFaults injected(c.faults);
            copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
            met = injected.Met();
        }
        EXPECT_TRUE(copied) << c.what << ": " << std::strerror(errno);
        EXPECT_TRUE(support::ReadFile(target) == content) << c.what;
        EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"source", "target"})) << c.what;
        // Proof that the copy took the path that meets the faults.
        EXPECT_EQ(met.refusedClones, 1) << c.what;
        EXPECT_EQ(met.failedKernelCopies > 0, c.faults.kernelCopyError != 0) << c.what;
        EXPECT_EQ(met.interrupted, c.faults.kernelCopyInterrupts + c.faults.writeInterrupts)
            << c.what;
        EXPECT_EQ(met.shortened > 0, c.faults.kernelCopyMost != 0 || c.faults.writeMost != 0)
            << c.what;
    }
}

// Where the file system shares blocks between files, the clone is the
// whole copy: nothing is written after it, to a new name, over an old file
// replaced whole or over one written in place.
TEST(PosixCopy, WhereFilesShareBlocksTheCloneIsTheCopy)
{
    support::TempDir temp;
    const std::string source = temp / "source", shared = temp / "shared";
    const std::string content(300000, 'c');
    ASSERT_TRUE(support::WriteFile(source, content));
    ASSERT_TRUE(support::WriteFile(temp / "old", "old"));
    ASSERT_TRUE(support::WriteFile(shared, "old"));
    ASSERT_EQ(link(shared.c_str(), (temp / "other").c_str()), 0);
    for (const std::string &target : {temp / "fresh", temp / "old", shared}) {
        support::FaultsMet met;
        bool copied;
        {
            support::InjectedCopyFaults injected({.clone = true});
            copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
            met = injected.Met();
        }
        EXPECT_TRUE(copied) << target << ": " << std::strerror(errno);
        EXPECT_EQ(met.clones, 1) << target;
        EXPECT_EQ(met.transfers, 0) << target;
        EXPECT_TRUE(support::ReadFile(target) == content) << target;
    }
}

// A limit on the size of the files this process may write, for the life
// of the object: every write past it fails (EFBIG), as on a full volume.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t most) : previous_(signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit small = saved_;
        small.rlim_cur = most;
        set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return set_; }

private:
    void (*previous_)(int);
    struct rlimit saved_ {};
    bool set_ = false;
};

// A copy that fails part-way, for want of room, leaves no partial file and
// an old destination whole. One with a second name is written in place,
// so its failure cannot undo what went in before; the copy says it failed,
// and the file has not taken the source's mode, which it gets only once
// the data are complete.
TEST(PosixCopy, AFailedWriteLeavesNoPartialFileAndTheOldDestinationWhole)
{
    support::TempDir temp;
    const std::string source = temp / "source", fresh = temp / "fresh", old = temp / "old";
    const std::string shared = temp / "shared", other = temp / "other";
    ASSERT_TRUE(support::WriteFile(source, std::string(256 * 1024, 's')));
    chmod(source.c_str(), 0644);
    ASSERT_TRUE(support::WriteFile(old, "old"));
    ASSERT_TRUE(support::WriteFile(shared, "old"));
    chmod(shared.c_str(), 0600);
    ASSERT_EQ(link(shared.c_str(), other.c_str()), 0);
    int toFresh, ontoOld, inPlace, inPlaceError;
    {
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.set());
        toFresh = platform::CopyFileReplacing(source.c_str(), fresh.c_str());
        ontoOld = platform::CopyFileReplacing(source.c_str(), old.c_str());
        inPlace = platform::CopyFileReplacing(source.c_str(), shared.c_str());
        inPlaceError = errno;
    }
    EXPECT_EQ(toFresh, 0);
    EXPECT_EQ(ontoOld, 0);
    EXPECT_EQ(support::ReadFile(old), "old");
    EXPECT_EQ(inPlace, 0) << "written in place";
    EXPECT_EQ(inPlaceError, EFBIG) << std::strerror(inPlaceError);
    EXPECT_EQ(Status(shared).st_mode & 0777, 0600u) << "the source's mode before its data";
    EXPECT_EQ(Status(shared).st_ino, Status(other).st_ino);
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"old", "other", "shared", "source"}));
}

// Written in place or replaced whole, the file ends where the source ends:
// a shorter source leaves none of the old bytes behind, an empty one
// empties it.
TEST(PosixCopy, TheCopyEndsWhereTheSourceEnds)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target", other = temp / "other";
    for (bool secondName : {false, true}) {
        for (const std::string &content : {std::string(), std::string("new")}) {
            const std::string what = std::string(secondName ? "in place" : "whole") + ", " +
                                     std::to_string(content.size()) + " bytes";
            ASSERT_TRUE(support::WriteFile(source, content));
            fs::remove(other);
            ASSERT_TRUE(support::WriteFile(target, "old, and longer"));
            if (secondName) {
                ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
            }
            EXPECT_TRUE(platform::CopyFileReplacing(source.c_str(), target.c_str()))
                << what << ": " << std::strerror(errno);
            EXPECT_EQ(support::ReadFile(target), content) << what;
            if (secondName) {
                EXPECT_EQ(support::ReadFile(other), content) << what;
            }
        }
    }
}

// A change of mode that fails fails the copy with its error, but for a
// caller who does not own the file (EPERM), which keeps its own bits.
// Written in place, the first change (the bits the source lacks go) comes
// before any byte, so that failing leaves the old content; the second
// (the source's bits) comes once the data are in.
TEST(PosixCopy, AFailingModeChangeFailsTheCopyUnlessAnotherOwnsTheFile)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target", other = temp / "other";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    chmod(source.c_str(), 0640);
    struct Case {
        const char *what;
        bool secondName;
        int error, changesLeft;
        bool copied;
        const char *content;
        mode_t mode;
    } cases[] = {
        {"in place, the bits the source lacks", true, EIO, 0, false, "old", 0666},
        {"in place, the source's bits", true, EIO, 1, false, "new", 0640},
        {"in place, another owner's file", true, EPERM, 0, true, "new", 0666},
        {"replaced whole", false, EIO, 0, false, "old", 0666},
    };
    for (const Case &c : cases) {
        fs::remove(other);
        ASSERT_TRUE(support::WriteFile(target, "old"));
        chmod(target.c_str(), 0666);
        if (c.secondName) {
            ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
        }
        bool copied;
        int error;
        support::FaultsMet met;
        {
            support::InjectedCopyFaults injected(
                {.modeChangeError = c.error, .modeChangesLeft = c.changesLeft});
            copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
            error = errno;
            met = injected.Met();
        }
        EXPECT_GT(met.modeChanges, c.changesLeft) << c.what << ": the fault was not met";
        EXPECT_EQ(copied, c.copied) << c.what;
        if (!copied) {
            EXPECT_EQ(error, c.error) << c.what << ": " << std::strerror(error);
        }
        EXPECT_EQ(support::ReadFile(target), c.content) << c.what;
        EXPECT_EQ(Status(target).st_mode & 0777, c.mode) << c.what;
        EXPECT_EQ(Names(temp.path()),
                  c.secondName ? (std::vector<std::string>{"other", "source", "target"})
                               : (std::vector<std::string>{"source", "target"}))
            << c.what;
    }
}

TEST(PosixCopy, FilesTheKernelCannotSizeAreStillCopied)
{
    // /proc files report no size, so the kernel's copy sees nothing to copy.
    support::TempDir temp;
    const std::string target = temp / "cmdline";
    ASSERT_NE(platform::CopyFileReplacing("/proc/self/cmdline", target.c_str()), 0);
    const std::string copied = support::ReadFile(target);
    EXPECT_FALSE(copied.empty());
    EXPECT_EQ(copied, support::ReadFile("/proc/self/cmdline"));
}


// Which destinations are replaced whole (a new file takes the name, so an
// open old file keeps its old content) and which are written in place (the
// same file, so every other name and every holder sees the new content).
TEST(PosixCopy, ReplacesWholeOnlyWhereNothingOfTheOldFileIsLost)
{
    support::TempDir temp;
    fs::create_directory(temp / "elsewhere");
    fs::create_directory(temp / "hops");
    const std::string source = temp / "source", target = temp / "target";
    const std::string real = temp / "elsewhere" + "/real";
    // A file name of 240 bytes: a link's text ends in it, which leaves room
    // in the link's directory for the name of the new file beside it.
    const std::string longName(240, 'r');
    const std::string longReal = temp / "elsewhere" + "/" + longName;
    // A file whose path is 4,090 bytes long, in directories of 200 bytes.
    const std::size_t deepLength = platform::kPosixPathSize - 8;
    std::string deep = temp / "deep";
    while (deep.size() + 202 < deepLength)
        deep += "/" + std::string(200, 'd');
    deep += "/" + std::string(deepLength - deep.size() - 1, 'd');
    fs::create_directories(deep);
    const std::string deepFile = deep + "/t";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    enum Shape {
        Plain, SecondName, Link, RelativeLinks, LinkChain, LongestLink, DeepLink, Attribute, NoRoom
    };
    struct Case {
        const char *what;
        Shape shape;
        bool whole;
    } cases[] = {
        {"a file with one name", Plain, true},
        {"a file with a second name", SecondName, false},
        {"a link to a file in another directory", Link, true},
        {"relative links to a file", RelativeLinks, true},
        {"a chain of 40 links, the most the kernel follows", LinkChain, true},
        {"a link of 4,095 bytes, the longest the kernel keeps", LongestLink, true},
        // Its directory's path and its text together are longer than any
        // path, but each is followed from the directory that holds it.
        {"a link whose directory and text make too long a path", DeepLink, true},
        {"a file with an extended attribute", Attribute, false},
        // The new file's name beside it would make too long a path, but it
        // is named relative to the directory the copy opened.
        {"a file whose path leaves no room for a name beside it", NoRoom, true},
    };
    for (const Case &c : cases) {
        for (const std::string &made : {target, temp / "other", temp / "hop", real, longReal, deepFile})
            fs::remove(made);
        for (const auto &hop : fs::directory_iterator(temp / "hops"))
            fs::remove(hop.path());
        std::string file = target;  // the file that holds the content
        std::string to = target;    // the destination as the copy is given it
        if (c.shape == Link || c.shape == RelativeLinks || c.shape == LinkChain)
            file = real;
        if (c.shape == LongestLink) {
            file = longReal;
            to = "target";  // from the current directory, so the link's text is the whole path
        }
        if (c.shape == NoRoom)
            file = to = deepFile;
        if (c.shape == DeepLink) {
            file = longReal;
            to = deepFile;
        }
        const std::string named = to == "target" ? target : to;
        ASSERT_TRUE(support::WriteFile(file, "old")) << c.what;
        if (c.shape == SecondName) {
            ASSERT_EQ(link(file.c_str(), (temp / "other").c_str()), 0);
        }
        if (c.shape == Link)
            fs::create_symlink(real, target);
        if (c.shape == RelativeLinks) {
            fs::create_symlink("elsewhere/real", temp / "hop");
            fs::create_symlink("hop", target);
        }
        if (c.shape == LinkChain) {
            std::string previous = real;
            for (int hop = 1; hop < 40; ++hop) {
                const std::string name = temp / "hops" + "/" + std::to_string(hop);
                fs::create_symlink(previous, name);
                previous = name;
            }
            fs::create_symlink(previous, target);
        }
        if (c.shape == LongestLink) {
            // "./" steps and one ".//" before the name, to the byte.
            const std::string name = "elsewhere/" + longName;
            std::string text = ".//";
            while (text.size() + name.size() < 4095)
                text += "./";
            text += name;
            ASSERT_EQ(text.size(), 4095u);
            fs::create_symlink(text, target);
        }
        if (c.shape == DeepLink) {
            std::string text = "elsewhere/" + longName;
            for (fs::path up = fs::path(deep); up != fs::path(temp.path()); up = up.parent_path())
                text = "../" + text;
            ASSERT_GT(deepFile.size() + text.size(), platform::kPosixPathSize);
            fs::create_symlink(text, deepFile);
        }
        if (c.shape == Attribute &&
            setxattr(file.c_str(), "user.morvex", "kept", 4, 0) != 0) {
            std::printf("[ note     ] %s not tried: no user attributes here (%s)\n", c.what,
                        std::strerror(errno));
            continue;
        }
        const ino_t before = Status(file).st_ino;
        Held old(file);
        const std::size_t open = OpenDescriptors();
        const fs::path here = fs::current_path();
        fs::current_path(temp.path());
        const bool copied = platform::CopyFileReplacing(source.c_str(), to.c_str());
        fs::current_path(here);
        ASSERT_TRUE(copied) << c.what << ": " << std::strerror(errno);
        EXPECT_EQ(OpenDescriptors(), open) << c.what << ": a descriptor left open";
        EXPECT_EQ(support::ReadFile(named), "new") << c.what;
        EXPECT_EQ(support::ReadFile(file), "new") << c.what;
        EXPECT_EQ(old.Content(), c.whole ? "old" : "new") << c.what;
        EXPECT_EQ(Status(file).st_ino != before, c.whole) << c.what;
        if (c.shape == SecondName) {
            EXPECT_EQ(support::ReadFile(temp / "other"), "new") << c.what;
        }
        if (c.shape == Link || c.shape == RelativeLinks || c.shape == LinkChain ||
            c.shape == LongestLink || c.shape == DeepLink) {
            EXPECT_TRUE(fs::is_symlink(named)) << c.what << ": the link stays a link";
        }
        if (c.shape == Attribute) {
            char value[8] = {};
            EXPECT_EQ(getxattr(file.c_str(), "user.morvex", value, sizeof value), 4) << c.what;
            EXPECT_STREQ(value, "kept") << c.what;
        }
        const fs::path directory = fs::path(file).parent_path();
        if (directory != fs::path(temp.path())) {
            EXPECT_EQ(Names(directory), std::vector<std::string>{fs::path(file).filename().string()})
                << c.what << ": no temporary left";
        }
        if (directory != fs::path(temp / "elsewhere")) {
            EXPECT_TRUE(fs::is_empty(temp / "elsewhere")) << c.what << ": nothing made there";
        }
    }
}

// The one other name a copy gives a file: the new file's, for the instant
// before it replaces the old one. A copy killed then leaves it behind, so
// it is hidden and tells what left it.
TEST(PosixCopy, TheOnlyOtherNameIsAHiddenOneBesideTheDestination)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    for (bool existing : {false, true}) {
        if (existing) {
            ASSERT_TRUE(support::WriteFile(target, "old"));
        }
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, temp.path().c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), 0);
        // On a thread's stack that nothing used before, a digit of the name
        // left unwritten shows as a 0 byte, not as one an earlier name left.
        bool copied = false;
        std::thread([&] { copied = platform::CopyFileReplacing(source.c_str(), target.c_str()); }).join();
        ASSERT_TRUE(copied) << existing;
        std::vector<std::string> events;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                const char *kind = event->mask & IN_CREATE ? "made " : event->mask & IN_MOVED_FROM ? "from " : "to ";
                events.push_back(kind + std::string(event->name));
                at += sizeof(inotify_event) + event->len;
            }
        close(watch);
        if (!existing) {
            EXPECT_EQ(events, std::vector<std::string>{"made target"}) << "a new destination";
            continue;
        }
        // The new file and the old one trade names; the old one then goes.
        ASSERT_EQ(events.size(), 5u) << "an old destination";
        const std::string name = events[0].substr(5);
        EXPECT_EQ(events, (std::vector<std::string>{"made " + name, "from " + name, "to target",
                                                    "from target", "to " + name}));
        const std::string prefix = ".morvex-copy-";
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        EXPECT_EQ(name.size(), prefix.size() + 16) << name;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", prefix.size()), std::string::npos) << name;
    }
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"source", "target"}));
}

// What a system that lacks something the copy tries first answers: each
// field that is not 0 is the error its calls get from the kernel of this
// process, through the library's table of system calls.
struct Lacking {
    int unnamedFile = 0;       // openat with O_TMPFILE
    int linkByDescriptor = 0;  // linkat with AT_EMPTY_PATH
    int links = 0;             // every linkat
    int listedAttributes = 0;  // flistxattr
    int renames = 0;           // renameat2
    int seekData = 0;          // lseek with SEEK_DATA
    int seekHole = 0;          // lseek with SEEK_HOLE
    int kernelCopy = 0;        // copy_file_range
    int newFileClose = 0;      // the close of a file the copy created
    int directoryLook = 0;     // statx, which tells whether a directory keeps every name
    int inodeFlags = 0;        // ioctl FS_IOC_GETFLAGS
    int newFileFlags = 0;      // the same, of a file the copy created
    int inPlaceClose = 0;      // the close of an old file the copy opened to write
    int newFileStatus = 0;     // fstat of a file the copy created
    int namesTaken = 0;        // so many links by descriptor first find the name taken
};

Lacking lacking;
std::vector<int> createdFiles;  // descriptors of the files the copy made
std::vector<int> openedOld;     // and of the old files it opened to write

int Refused(int error)
{
    errno = error;
    return -1;
}

int LackingOpenat(int directory, const char *name, int flags, mode_t mode)
{
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (unnamed && lacking.unnamedFile != 0)
        return Refused(lacking.unnamedFile);
    const int descriptor = support::kernel.openat(directory, name, flags, mode);
    if (descriptor >= 0 && (unnamed || (flags & O_CREAT) != 0))
        createdFiles.push_back(descriptor);
    else if (descriptor >= 0 && (flags & O_ACCMODE) == O_WRONLY)
        openedOld.push_back(descriptor);
    return descriptor;
}

int LackingLinkat(int fromDirectory, const char *from, int toDirectory, const char *to, int flags)
{
    if (lacking.links != 0)
        return Refused(lacking.links);
    if ((flags & AT_EMPTY_PATH) != 0 && lacking.linkByDescriptor != 0)
        return Refused(lacking.linkByDescriptor);
    if ((flags & AT_EMPTY_PATH) != 0 && lacking.namesTaken > 0) {
        --lacking.namesTaken;
        return Refused(EEXIST);
    }
    return support::kernel.linkat(fromDirectory, from, toDirectory, to, flags);
}

ssize_t LackingFlistxattr(int descriptor, char *names, std::size_t size)
{
    if (lacking.listedAttributes != 0)
        return Refused(lacking.listedAttributes);
    return support::kernel.flistxattr(descriptor, names, size);
}

int LackingRenameat2(int fromDirectory, const char *from, int toDirectory, const char *to,
                     unsigned int flags)
{
    if (lacking.renames != 0)
        return Refused(lacking.renames);
    return support::kernel.renameat2(fromDirectory, from, toDirectory, to, flags);
}

off_t LackingLseek(int descriptor, off_t at, int whence)
{
    if (whence == SEEK_DATA && lacking.seekData != 0)
        return Refused(lacking.seekData);
    if (whence == SEEK_HOLE && lacking.seekHole != 0)
        return Refused(lacking.seekHole);
    return support::kernel.lseek(descriptor, at, whence);
}

ssize_t LackingCopyFileRange(int from, off_t *fromAt, int to, off_t *toAt, std::size_t count,
                             unsigned int flags)
{
    if (lacking.kernelCopy != 0)
        return Refused(lacking.kernelCopy);
    return support::kernel.copy_file_range(from, fromAt, to, toAt, count, flags);
}

int LackingStatx(int directory, const char *name, int flags, unsigned int mask, struct statx *status)
{
    if (lacking.directoryLook != 0)
        return Refused(lacking.directoryLook);
    return support::kernel.statx(directory, name, flags, mask, status);
}

int LackingIoctl(int descriptor, unsigned long request, void *argument)
{
    if (request == FS_IOC_GETFLAGS && lacking.inodeFlags != 0)
        return Refused(lacking.inodeFlags);
    if (request == FS_IOC_GETFLAGS && lacking.newFileFlags != 0 &&
        std::find(createdFiles.begin(), createdFiles.end(), descriptor) != createdFiles.end())
        return Refused(lacking.newFileFlags);
    return support::kernel.ioctl(descriptor, request, argument);
}

int LackingFstat(int descriptor, struct stat *status)
{
    if (lacking.newFileStatus != 0 &&
        std::find(createdFiles.begin(), createdFiles.end(), descriptor) != createdFiles.end())
        return Refused(lacking.newFileStatus);
    return support::kernel.fstat(descriptor, status);
}

// A close that fails still releases the descriptor, as a network file
// system's last word on the data does.
int LackingClose(int descriptor)
{
    const int closed = support::kernel.close(descriptor);
    for (auto [files, error] : {std::pair{&createdFiles, lacking.newFileClose},
                                std::pair{&openedOld, lacking.inPlaceClose}}) {
        const auto found = std::find(files->begin(), files->end(), descriptor);
        if (found == files->end())
            continue;
        files->erase(found);
        return error != 0 ? Refused(error) : closed;
    }
    return closed;
}

// The system lacks what `what` says for the life of the object.
class LackingSystem {
public:
    explicit LackingSystem(const Lacking &what)
    {
        lacking = what;
        createdFiles.clear();
        openedOld.clear();
    }

private:
    using SystemCalls = platform::posix::SystemCalls;
    SystemCalls &calls_ = platform::posix::systemCalls;
    support::Replaced<decltype(SystemCalls::openat)> openat_{calls_.openat, LackingOpenat};
    support::Replaced<decltype(SystemCalls::linkat)> linkat_{calls_.linkat, LackingLinkat};
    support::Replaced<decltype(SystemCalls::flistxattr)> flistxattr_{calls_.flistxattr,
                                                                     LackingFlistxattr};
    support::Replaced<decltype(SystemCalls::renameat2)> renameat2_{calls_.renameat2,
                                                                   LackingRenameat2};
    support::Replaced<decltype(SystemCalls::lseek)> lseek_{calls_.lseek, LackingLseek};
    support::Replaced<decltype(SystemCalls::copy_file_range)> copyFileRange_{
        calls_.copy_file_range, LackingCopyFileRange};
    support::Replaced<decltype(SystemCalls::close)> close_{calls_.close, LackingClose};
    support::Replaced<decltype(SystemCalls::statx)> statx_{calls_.statx, LackingStatx};
    support::Replaced<decltype(SystemCalls::ioctl)> ioctl_{calls_.ioctl, LackingIoctl};
    support::Replaced<decltype(SystemCalls::fstat)> fstat_{calls_.fstat, LackingFstat};
};

// The error of what the system lacks that a copy which fails meets last.
int ErrorOf(const Lacking &what)
{
    for (int error : {what.newFileStatus, what.newFileClose, what.links, what.linkByDescriptor, what.renames,
                      what.listedAttributes, what.unnamedFile})
        if (error != 0)
            return error;
    return 0;
}

// Where the system lacks the unnamed file, its link by descriptor or hard
// links, the copy takes its other ways, with the same result: a new
// destination appears complete, an old one with one name is replaced whole
// (written in place where its attributes cannot be listed), and no other
// name stays. A link that fails for want of room fails the copy that needs
// it, with that error, and leaves nothing; so do a failing close of the
// new file (a network file system's last word on its data) and a failing
// rename, while a rename that the directory refuses, or inode flags that
// cannot be read, have the old file written in place; a failing close of
// a file written in place fails the copy too, after its data, and a look
// at the new file that fails fails it at once. No case leaves a descriptor
// open. Descriptors up to 99 are taken, so that the link of /proc names
// one of three digits.
TEST(PosixCopy, WhereTheSystemLacksWhatItTriesFirstTheCopyTakesItsOtherWays)
{
    struct Case {
        std::string what;
        Lacking lacks;
        bool freshCopied = true, oldCopied = true, oldWhole = true;
        bool newFileCloseFails = false;  // in the copy onto the old file
        int namesTakenOntoOld = 0;       // likewise
    };
    std::vector<Case> cases = {
        {"a kernel before 6.10, for a caller without CAP_DAC_READ_SEARCH",
         {.linkByDescriptor = ENOENT}},
        {"a security module that refuses the link by descriptor", {.linkByDescriptor = EPERM}},
        {"a file system without unnamed files", {.unnamedFile = EOPNOTSUPP}},
        {"a kernel that takes O_TMPFILE for O_DIRECTORY", {.unnamedFile = EISDIR}},
        {"a file system that takes no O_TMPFILE", {.unnamedFile = EINVAL}},
        {"a file system without extended attributes", {.listedAttributes = ENOTSUP}},
        {"attributes that cannot be listed", {.listedAttributes = EIO}, true, true, false},
        {"a directory full for the link by descriptor", {.linkByDescriptor = ENOSPC}, false,
         false, false},
        {"a directory full for links, without unnamed files",
         {.unnamedFile = EOPNOTSUPP, .links = ENOSPC}, false, true, true},
        {"a close of the new file that fails", {}, true, false, false, true},
        {"a close of every new file that fails", {.newFileClose = EIO}, false, false, false},
        // The new file's name for the instant of the exchange is made again.
        {"a temporary name taken once", {}, true, true, true, false, 1},
        {"a close of an old file written in place that fails",
         {.listedAttributes = EIO, .inPlaceClose = EIO}, true, false, false},
        // As if another program made the name each time just before: the
        // copy looks again a few times, then gives up with EEXIST.
        {"a name taken each time before the new file gets it", {.linkByDescriptor = EEXIST},
         false, false, false},
        {"a directory that refuses the rename (sticky, another owner's)", {.renames = EPERM},
         true, true, false},
        {"a rename that fails", {.renames = EIO}, true, false, false},
        // Not knowing whether the directory lets a name go is taken for yes.
        {"a look at the directory that fails", {.directoryLook = ENOMEM}},
        // A file system without inode flags has none to lose; flags that
        // cannot be read might be lost.
        {"inode flags that cannot be read", {.inodeFlags = EIO}, true, true, false},
        {"the new file's inode flags that cannot be read", {.newFileFlags = EIO}, true, true, false},
        {"a look at the new file that fails", {.newFileStatus = EIO}, false, false, false},
        {"a look at the new temporary file that fails",
         {.unnamedFile = EOPNOTSUPP, .newFileStatus = EIO}, false, false, false},
    };
    for (int error : {EACCES, EBUSY, EXDEV, EINVAL, EOPNOTSUPP, ENOENT})
        cases.push_back({"a directory that refuses the rename", {.renames = error}, true, true, false});
    for (int error : {ENOTTY, EOPNOTSUPP, EINVAL, ENOSYS})
        cases.push_back({std::string("a file system without inode flags (") + std::strerror(error) + ")",
                         {.inodeFlags = error}});
    // And without hard links, whichever answer the file system gives.
    for (int error : {EPERM, EOPNOTSUPP, EMLINK})
        cases.push_back(
            {"a file system without hard links", {.unnamedFile = EOPNOTSUPP, .links = error}});
    std::vector<int> spares;
    for (int spare = open("/dev/null", O_RDONLY | O_CLOEXEC);
         spare >= 0 && support::FirstFreeDescriptor() < 100; spare = dup(spare))
        spares.push_back(spare);
    for (const Case &c : cases) {
        support::TempDir temp;
        const std::string source = temp / "source", fresh = temp / "fresh", old = temp / "old";
        ASSERT_TRUE(support::WriteFile(source, "new"));
        chmod(source.c_str(), 0640);
        ASSERT_TRUE(support::WriteFile(old, "old"));
        const ino_t before = Status(old).st_ino;
        Held held(old);
        const int error = c.newFileCloseFails ? EIO : ErrorOf(c.lacks);
        const std::string what =
            error == 0 ? c.what : c.what + " (" + std::strerror(error) + ")";
        bool toFresh, ontoOld;
        int freshError, oldError;
        const std::size_t open = OpenDescriptors();
        {
            LackingSystem system(c.lacks);
            toFresh = platform::CopyFileReplacing(source.c_str(), fresh.c_str());
            freshError = errno;
            if (c.newFileCloseFails)
                lacking.newFileClose = EIO;
            lacking.namesTaken = c.namesTakenOntoOld;
            ontoOld = platform::CopyFileReplacing(source.c_str(), old.c_str());
            oldError = errno;
        }
        EXPECT_EQ(toFresh, c.freshCopied) << what << ": the copy to a new name";
        EXPECT_EQ(ontoOld, c.oldCopied) << what << ": the copy onto an old file";
        // Each failure must keep the system's error.
        if (!toFresh) {
            EXPECT_EQ(freshError, error) << what << ": the copy to a new name";
        }
        if (!ontoOld) {
            EXPECT_EQ(oldError, error) << what << ": the copy onto an old file";
        }
        if (c.freshCopied) {
            EXPECT_EQ(support::ReadFile(fresh), "new") << what;
            EXPECT_EQ(Status(fresh).st_mode & 0777, 0640u) << what;
        }
        // The close that fails comes once the data are in.
        const bool written = c.oldCopied || c.lacks.inPlaceClose != 0;
        EXPECT_EQ(support::ReadFile(old), written ? "new" : "old") << what;
        EXPECT_EQ(Status(old).st_ino != before, c.oldWhole) << what << ": replaced whole";
        EXPECT_EQ(held.Content(), written && !c.oldWhole ? "new" : "old") << what;
        std::vector<std::string> names{"old", "source"};
        if (c.freshCopied)
            names.insert(names.begin(), "fresh");
        EXPECT_EQ(Names(temp.path()), names) << what;
        EXPECT_EQ(OpenDescriptors(), open) << what << ": a descriptor left open";
    }
    for (int spare : spares)
        close(spare);
}

TEST(PosixCopy, ALinkToNothingIsNotWrittenThrough)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    fs::create_directory(temp / "d");
    fs::create_symlink(temp / "d" + "/planted", target);
    errno = 0;
    EXPECT_FALSE(platform::CopyFileReplacing(source.c_str(), target.c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_empty(temp / "d"));
}

TEST(PosixCopy, AnotherOwnersFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    chmod(source.c_str(), 0644);
    ASSERT_TRUE(support::WriteFile(target, "old"));
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    chmod(target.c_str(), 0640);
    Held old(target);
    ASSERT_TRUE(platform::CopyFileReplacing(source.c_str(), target.c_str()));
    struct stat after = Status(target);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 0777, 0644u) << "the source's bits, as every copy gets them";
    EXPECT_EQ(support::ReadFile(target), "new");
    EXPECT_EQ(old.Content(), "old") << "replaced whole: the owner could be kept";
}

// The morvex tool as user 65534 (nobody): the rights of each destination
// decide, as they do for cp.
TEST(PosixCopy, AnUnprivilegedCallerCopiesOnlyWhereItMayWrite)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "dropping to user 65534 with setpriv needs root";
    if (kUnderQemu)
        GTEST_SKIP() << "setpriv cannot start a tool built for another processor";
    const std::string tool = fs::read_symlink("/proc/self/exe").parent_path() / "morvex";
    if (!fs::exists(tool))
        GTEST_SKIP() << "no morvex tool beside the tests at " << tool;
    support::TempDir temp;
    chmod(temp.path().c_str(), 0777);
    fs::create_directory(temp / "closed");  // root's, not writable by nobody
    chmod((temp / "closed").c_str(), 0755);
    const std::string source = temp / "source";
    ASSERT_TRUE(support::WriteFile(source, "new"));
    chmod(source.c_str(), 0644);
    struct Case {
        const char *what;
        std::string target;
        uid_t owner;
        gid_t group;
        mode_t mode;  // 0: no destination
        bool copies;
        bool sameFile;
    } cases[] = {
        {"root's file", temp / "rootcfg", 0, 0, 0644, false, true},
        {"its own read-only file", temp / "mine", 65534, 65534, 0444, false, true},
        {"its own file in root's directory", temp / "closed" + "/mine", 65534, 65534, 0644, true, true},
        {"root's file its group may write", temp / "shared", 0, 65534, 0664, true, true},
        {"no destination", temp / "fresh", 0, 0, 0, true, false},
    };
    for (const Case &c : cases) {
        if (c.mode != 0) {
            ASSERT_TRUE(support::WriteFile(c.target, "old")) << c.what;
            ASSERT_EQ(chown(c.target.c_str(), c.owner, c.group), 0) << c.what;
            ASSERT_EQ(chmod(c.target.c_str(), c.mode), 0) << c.what;
        }
        const struct stat before = Status(c.target);
        const char *argv[] = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--",
                              tool.c_str(), "copy", source.c_str(), c.target.c_str(), nullptr};
        pid_t child;
        ASSERT_EQ(posix_spawnp(&child, "setpriv", nullptr, nullptr, const_cast<char **>(argv), environ), 0)
            << "setpriv";
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        if (WEXITSTATUS(status) == 127)
            GTEST_SKIP() << "setpriv could not run the tool";
        EXPECT_EQ(WEXITSTATUS(status) == 0, c.copies) << c.what;
        EXPECT_EQ(support::ReadFile(c.target), c.copies ? "new" : "old") << c.what;
        const struct stat after = Status(c.target);
        if (c.mode != 0) {
            EXPECT_EQ(after.st_uid, c.owner) << c.what;
            EXPECT_EQ(after.st_gid, c.group) << c.what;
        }
        if (c.sameFile) {
            EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": written in place or not at all";
        }
        if (c.owner != 65534 && c.mode != 0) {
            EXPECT_EQ(after.st_mode & 0777, c.mode) << c.what << ": only the owner sets the bits";
        }
    }
    EXPECT_EQ(Names(temp.path()),
              (std::vector<std::string>{"closed", "fresh", "mine", "rootcfg", "shared", "source"}));
    EXPECT_EQ(Names(temp / "closed"), (std::vector<std::string>{"mine"}));
}

// Where a file's data lie, as the file system maps them: (start, length).
std::vector<std::pair<off_t, off_t>> DataRegions(const std::string &path)
{
    std::vector<std::pair<off_t, off_t>> regions;
    int descriptor = open(path.c_str(), O_RDONLY);
    for (off_t data = 0; descriptor >= 0 && (data = lseek(descriptor, data, SEEK_DATA)) >= 0;) {
        const off_t hole = lseek(descriptor, data, SEEK_HOLE);
        if (hole <= data)
            break;
        regions.emplace_back(data, hole - data);
        data = hole;
    }
    close(descriptor);
    return regions;
}

// Holes are not written: the copy's data lie where the source's do, in no
// more blocks, whether the holes are wide or one block among data at the
// start, inside or at the end.
TEST(PosixCopy, ASparseFileStaysSparse)
{
    support::TempDir temp;
    const std::string source = temp / "sparse", target = temp / "copy", linked = temp / "linked";
    constexpr off_t kMiB = 1 << 20, kBlock = 4096;
    struct Case {
        const char *what;
        off_t size;
        std::vector<std::pair<off_t, off_t>> data;
    } cases[] = {
        {"64 MiB with three blocks of data", 64 * kMiB,
         {{0, kBlock}, {20 * kMiB, kBlock}, {40 * kMiB, kBlock}}},
        {"4 MiB with a hole of one block inside", 4 * kMiB,
         {{0, 2 * kMiB}, {2 * kMiB + kBlock, 2 * kMiB - kBlock}}},
        {"4 MiB that starts with a hole of one block", 4 * kMiB, {{kBlock, 4 * kMiB - kBlock}}},
        {"4 MiB that ends in a hole of one block", 4 * kMiB, {{0, 4 * kMiB - kBlock}}},
    };
    for (const Case &c : cases) {
        int descriptor = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(descriptor, 0);
        for (const auto &[at, length] : c.data) {
            const std::string piece(static_cast<std::size_t>(length), 'd');
            ASSERT_EQ(pwrite(descriptor, piece.data(), piece.size(), at), length) << c.what;
        }
        ASSERT_EQ(ftruncate(descriptor, c.size), 0);
        fsync(descriptor);
        close(descriptor);
        const struct stat original = Status(source);
        if (original.st_blocks * 512 >= c.size)
            GTEST_SKIP() << "this file system does not keep holes";
        // A destination with a second name is written in place, by the same rule.
        fs::remove(linked);
        ASSERT_TRUE(support::WriteFile(target, std::string(kMiB, 'o')));
        ASSERT_EQ(link(target.c_str(), linked.c_str()), 0);
        for (bool inPlace : {true, false}) {
            const char *onto = inPlace ? "in place" : "to a new name";
            if (!inPlace)
                fs::remove(target);
            ASSERT_TRUE(platform::CopyFileReplacing(source.c_str(), target.c_str()))
                << c.what << ", " << onto;
            const struct stat copied = Status(target);
            EXPECT_EQ(copied.st_size, c.size) << c.what << ", " << onto;
            EXPECT_LE(copied.st_blocks, original.st_blocks)
                << c.what << ", " << onto << ": holes were written";
            EXPECT_EQ(DataRegions(target), DataRegions(source)) << c.what << ", " << onto;
            EXPECT_TRUE(SameContent(target, source)) << c.what << ", " << onto;
        }
        EXPECT_EQ(Status(linked).st_size, c.size) << c.what << ": the second name sees the copy";
    }
}

// Where the file system keeps no map of a file's data (lseek refuses
// SEEK_DATA, or SEEK_HOLE too, with EINVAL), a sparse file is copied as if
// all of it were data; where the kernel has no copy of its own (before
// Linux 4.5), its data regions go through the buffer: the same bytes
// either way. A look at the map or a kernel copy that fails for another
// reason fails the copy, with that error, and leaves nothing.
TEST(PosixCopy, ASparseFileWithoutAMapOfItsDataOrAKernelCopyIsCopiedAlike)
{
    support::TempDir temp;
    const std::string source = temp / "sparse", target = temp / "copy";
    const off_t size = 8 << 20;
    const std::string piece(4096, 'd');
    int descriptor = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    for (off_t at : {off_t{0}, off_t{4 << 20}})
        ASSERT_EQ(pwrite(descriptor, piece.data(), piece.size(), at), 4096);
    ASSERT_EQ(ftruncate(descriptor, size), 0);
    close(descriptor);
    if (Status(source).st_blocks * 512 >= size)
        GTEST_SKIP() << "this file system does not keep holes";
    struct Case {
        const char *what;
        Lacking lacks;
        bool copies;
        bool holesKept = false;
    } cases[] = {
        {"no SEEK_DATA", {.seekData = EINVAL}, true},
        {"no SEEK_HOLE", {.seekHole = EINVAL}, true},
        {"neither SEEK_DATA nor SEEK_HOLE", {.seekData = EINVAL, .seekHole = EINVAL}, true},
        {"a failing look for data", {.seekData = EIO}, false},
        {"a failing look for a hole", {.seekHole = EIO}, false},
        {"no kernel copy", {.kernelCopy = ENOSYS}, true, true},
        {"a failing kernel copy", {.kernelCopy = EIO}, false},
    };
    for (const Case &c : cases) {
        fs::remove(target);
        bool copied;
        int error;
        {
            LackingSystem system(c.lacks);
            copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
            error = errno;
        }
        EXPECT_EQ(copied, c.copies) << c.what;
        if (c.copies) {
            EXPECT_EQ(Status(target).st_size, size) << c.what;
            EXPECT_TRUE(SameContent(target, source)) << c.what;
            if (c.holesKept) {
                EXPECT_LE(Status(target).st_blocks, Status(source).st_blocks) << c.what << ": holes were written";
            }
        } else {
            EXPECT_EQ(error, EIO) << c.what;
            EXPECT_FALSE(fs::exists(target)) << c.what;
        }
    }
}

// Killed in the middle of a large copy, the copy leaves no file under the
// destination's name (nor a partial one), and an old destination whole.
TEST(PosixCopy, KilledMidwayLeavesNoPartialFile)
{
    support::TempDir temp;
    const std::string source = temp / "large", target = temp / "target";
    {
        int descriptor = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(descriptor, 0);
        const std::string chunk(1 << 20, 'l');
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(write(descriptor, chunk.data(), chunk.size()), 1 << 20);
        close(descriptor);
    }
    for (bool existing : {false, true}) {
        fs::remove(target);
        if (existing) {
            ASSERT_TRUE(support::WriteFile(target, "old"));
        }
        bool caught = false;
        for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                _exit(platform::CopyFileReplacing(source.c_str(), target.c_str()) ? 0 : 1);
            // Killed once its new file holds data: that file has no name.
            const std::string fds = "/proc/" + std::to_string(child) + "/fd";
            for (int poll = 0; poll < 20000 && !caught; ++poll) {
                std::error_code error;
                for (const auto &entry : fs::directory_iterator(fds, error)) {
                    std::error_code ignored;
                    const std::string to = fs::read_symlink(entry.path(), ignored).string();
                    struct stat status {};
                    if (to.rfind(temp.path(), 0) == 0 && to.find(" (deleted)") != std::string::npos &&
                        stat(entry.path().c_str(), &status) == 0 && status.st_size > 0) {
                        kill(child, SIGKILL);
                        caught = true;
                        break;
                    }
                }
                if (error)
                    break;  // the child is gone
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!caught) {
                fs::remove(target);
                if (existing) {
                    ASSERT_TRUE(support::WriteFile(target, "old"));
                }
            }
        }
        if (!caught)
            GTEST_SKIP() << "every copy finished before it could be killed";
        EXPECT_EQ(Names(temp.path()), existing ? (std::vector<std::string>{"large", "target"})
                                               : std::vector<std::string>{"large"})
            << (existing ? "over an old file" : "to a new name");
        if (existing) {
            EXPECT_EQ(support::ReadFile(target), "old");
        }
    }
}
// Copies onto the volume of 1 MiB that the test set-up mounts.
class SmallVolume : public ::testing::Test {
protected:
    const std::string volume = support::MountedMebibyteVolume();

    void SetUp() override
    {
        if (volume.empty())
            GTEST_SKIP() << "no 1 MiB volume mounted (mounting needs root)";
        if (kUnderQemu)
            GTEST_SKIP() << "under qemu-user a copy onto the full volume was seen to fail with "
                            "another errno than ENOSPC";
    }
};

// The copy in a child process that a loop cannot hold: its errno, 0 for a
// copy, -1 where it ran for a minute and was stopped.
int CopyInChild(const std::string &from, const std::string &to)
{
    pid_t child = fork();
    if (child == 0) {
        alarm(60);
        support::ExitChild(platform::CopyFileReplacing(from.c_str(), to.c_str()) ? 0 : errno);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file of /proc reports no size and is read until it ends. On a full
// volume its first write fails: the copy stops there, says ENOSPC, leaves
// nothing behind and an old destination whole.
TEST_F(SmallVolume, AProcFileOntoAFullVolumeFailsAndLeavesNothing)
{
    const std::string old = volume + "/old", filler = volume + "/filler";
    ASSERT_TRUE(support::WriteFile(old, "old"));
    int descriptor = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    const std::string chunk(65536, 'f');
    while (write(descriptor, chunk.data(), chunk.size()) > 0) {
    }
    const int full = errno;
    close(descriptor);
    ASSERT_EQ(full, ENOSPC) << std::strerror(full);
    for (const std::string &target : {volume + "/new", old}) {
        const int error = CopyInChild("/proc/self/maps", target);
        EXPECT_EQ(error, ENOSPC) << target << ": " << (error > 0 ? std::strerror(error) : "stopped");
    }
    EXPECT_EQ(support::ReadFile(old), "old");
    EXPECT_EQ(Names(volume), (std::vector<std::string>{"filler", "mounted", "old"}));
    fs::remove(filler);
    fs::remove(old);
}

// Two processes copy to one name on a volume of 1 MiB: one a file of 2 MB,
// which runs out of room, one of 10 KB. The failing copy never removes
// what the other made: whenever the small copy succeeds, its file stays.
TEST_F(SmallVolume, AFailingCopyRemovesNothingItDidNotCreate)
{
    support::TempDir temp;
    const std::string large = temp / "large", small = temp / "small";
    const std::string smallContent(10000, 's');
    ASSERT_TRUE(support::WriteFile(large, std::string(2000000, 'l')));
    ASSERT_TRUE(support::WriteFile(small, smallContent));
    const std::string target = volume + "/target";
    int smallSucceeded = 0;
    for (int round = 0; round < 40; ++round) {
        fs::remove(target);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                close(gate[1]);
                char go;
                if (read(gate[0], &go, 1) != 0)
                    _exit(255);
                // The large copy sets off first in half of the rounds.
                if ((i == 1) == (round % 2 == 0))
                    usleep(500);
                const std::string &from = i == 0 ? large : small;
                // The exit status: 0 for a copy, else the error number.
                support::ExitChild(platform::CopyFileReplacing(from.c_str(), target.c_str()) ? 0 : errno);
            }
        }
        close(gate[0]);
        close(gate[1]);
        int errors[2];
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
            ASSERT_TRUE(WIFEXITED(status));
            errors[i] = WEXITSTATUS(status);
        }
        EXPECT_NE(errors[0], 0) << "round " << round << ": the large copy does not fit";
        EXPECT_EQ(fs::exists(target), errors[1] == 0)
            << "round " << round << ": the small copy's error is " << std::strerror(errors[1]);
        if (errors[1] == 0) {
            ++smallSucceeded;
            EXPECT_EQ(support::ReadFile(target), smallContent) << "round " << round;
        }
        EXPECT_EQ(Names(volume).size(), fs::exists(target) ? 2u : 1u)
            << "round " << round << ": only the marker and the copy";
        if (errors[0] != ENOSPC)
            std::printf("[ note     ] round %d: the large copy failed with %s\n", round,
                        std::strerror(errors[0]));
    }
    EXPECT_GT(smallSucceeded, 0);
    fs::remove(target);
}

}  // namespace
