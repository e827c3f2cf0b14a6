// The Linux copy while someone else acts on its destination: another user
// in a shared directory, a directory moved away, a mount, a directory that
// keeps every name, files whose size or seeking is not what a regular file
// gives. The actor acts at the point where the copy starts on its data,
// with the destination resolved and opened, so every run meets it there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/os.h"
#include "posix/copy_faults.h"
#include "support/child_exit.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

using support::Names;

struct stat Status(const std::string &path)
{
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

// A program's exit status, or -1 where it could not run or did not exit.
int Run(std::vector<std::string> argv)
{
    std::vector<char *> pointers;
    for (std::string &argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child;
    if (posix_spawnp(&child, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A shell command run as user 65534 (nobody).
int RunAsNobody(const std::string &command)
{
    return Run({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", "sh", "-c", command});
}

// Why a second user cannot act here, or empty where it can.
std::string WhyNoSecondUser()
{
    if (geteuid() != 0)
        return "dropping to user 65534 with setpriv needs root";
    if (RunAsNobody("exit 3") != 3)
        return "setpriv cannot run a shell as user 65534";
    return {};
}

// What an actor does in the middle of a copy: a shell command, as nobody
// or as this user, in a child process; its exit status is kept.
struct Actor {
    std::string command;
    bool asNobody;
    int status = -1;
};

void ActMidway(void *context)
{
    Actor &actor = *static_cast<Actor *>(context);
    actor.status = actor.asNobody ? RunAsNobody(actor.command) : Run({"sh", "-c", actor.command});
}

// Copies with the actor acting midway; its errno is kept in `error`.
bool CopyWhileActing(const std::string &from, const std::string &to, Actor &actor, int &error)
{
    support::CopyFaults faults;
    faults.midway = ActMidway;
    faults.context = &actor;
    support::InjectedCopyFaults injected(faults);
    errno = 0;
    const bool copied = platform::CopyFileReplacing(from.c_str(), to.c_str());
    error = errno;
    EXPECT_EQ(injected.Met().actedMidway, 1) << to << ": the actor never acted";
    return copied;
}

std::string Quoted(const std::string &path)
{
    return "'" + path + "'";
}

// A destination missing when the copy starts is only ever created: what
// another user puts at its name in a shared directory meanwhile, a link to
// root's file above all, fails the copy and stays as it is.
TEST(PosixCopyAdversary, ANameThatAppearsMidwayIsNeitherFollowedNorReplaced)
{
    const std::string why = WhyNoSecondUser();
    if (!why.empty())
        GTEST_SKIP() << why;
    support::TempDir temp;
    const std::string source = temp / "source", secret = temp / "secret";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    ASSERT_TRUE(support::WriteFile(secret, "root's own"));
    chmod(secret.c_str(), 0600);
    struct Case {
        const char *what;
        mode_t shared;
        std::string plant;  // run as nobody in the shared directory
        bool link;
    } cases[] = {
        {"a link to root's file, in a directory all may write", 0777, "ln -s " + Quoted(secret) + " target", true},
        {"a link to root's file, in a directory its group may write", 02775, "ln -s " + Quoted(secret) + " target", true},
        {"a file of the other user's", 0777, "echo mine > target", false},
    };
    for (const Case &c : cases) {
        const std::string shared = temp / "shared", target = shared + "/target";
        fs::remove_all(shared);
        fs::create_directory(shared);
        ASSERT_EQ(chown(shared.c_str(), 0, kNobody), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.shared), 0);
        chmod(temp.path().c_str(), 0755);
        Actor actor{"cd " + Quoted(shared) + " && " + c.plant, true};
        int error = 0;
        EXPECT_FALSE(CopyWhileActing(source, target, actor, error)) << c.what;
        EXPECT_EQ(actor.status, 0) << c.what << ": the other user could not plant it";
        EXPECT_EQ(error, EEXIST) << c.what << ": " << std::strerror(error);
        EXPECT_EQ(support::ReadFile(secret), "root's own") << c.what;
        EXPECT_EQ(fs::is_symlink(target), c.link) << c.what << ": what was planted stays";
        if (!c.link) {
            EXPECT_EQ(support::ReadFile(target), "mine\n") << c.what;
        }
        EXPECT_EQ(Names(shared), std::vector<std::string>{"target"}) << c.what;
    }
}

// The destination's directory moved away while the copy runs, and a link
// to another directory put in its place: the copy lands in the directory
// it opened, under its new name, and nothing changes elsewhere.
TEST(PosixCopyAdversary, ADirectoryMovedMidwayKeepsTheCopy)
{
    support::TempDir temp;
    const std::string source = temp / "source";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    for (bool existing : {false, true})
        for (bool linkPut : {false, true}) {
            const std::string what = std::string(existing ? "over an old file" : "to a new name") +
                                     (linkPut ? ", a link put in the directory's place" : ", moved only");
            for (const char *name : {"d", "moved", "elsewhere"})
                fs::remove_all(temp / name);
            fs::create_directory(temp / "d");
            fs::create_directory(temp / "elsewhere");
            if (existing) {
                ASSERT_TRUE(support::WriteFile(temp / "d" + "/out", "old"));
                ASSERT_TRUE(support::WriteFile(temp / "elsewhere" + "/out", "not to be touched"));
            }
            Actor actor{"cd " + Quoted(temp.path()) + " && mv d moved" + (linkPut ? " && ln -s elsewhere d" : ""),
                        false};
            int error = 0;
            EXPECT_TRUE(CopyWhileActing(source, temp / "d" + "/out", actor, error))
                << what << ": " << std::strerror(error);
            EXPECT_EQ(actor.status, 0) << what;
            EXPECT_EQ(support::ReadFile(temp / "moved" + "/out"), "the copy") << what;
            EXPECT_EQ(Names(temp / "moved"), std::vector<std::string>{"out"}) << what;
            if (existing) {
                EXPECT_EQ(support::ReadFile(temp / "elsewhere" + "/out"), "not to be touched") << what;
            } else {
                EXPECT_TRUE(fs::is_empty(temp / "elsewhere")) << what;
            }
        }
}

// An old file that another file replaced under its name while the copy
// ran: the exchange shows it, puts the other file back and fails; neither
// file gets the copy in the other's stead.
TEST(PosixCopyAdversary, AnOldFileSwappedMidwayIsNotReplacedInItsStead)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    ASSERT_TRUE(support::WriteFile(target, "old"));
    ASSERT_TRUE(support::WriteFile(temp / "other", "the other file"));
    const int held = open(target.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    Actor actor{"cd " + Quoted(temp.path()) + " && mv other target", false};
    int error = 0;
    EXPECT_FALSE(CopyWhileActing(source, target, actor, error));
    EXPECT_EQ(error, EAGAIN) << std::strerror(error);
    EXPECT_EQ(support::ReadFile(target), "the other file");
    char old[8] = {};
    EXPECT_EQ(pread(held, old, sizeof old, 0), 3);
    EXPECT_STREQ(old, "old") << "the file that was opened";
    close(held);
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"source", "target"}));
}

// The file a name holds replaced by another each time between the copy's
// look at the name and its open of it, by a rename over the name.
struct Swapper {
    std::string target;
    int swaps = 0;
};
Swapper swapper;

int SwappingOpenat(int directory, const char *name, int flags, mode_t mode)
{
    if ((flags & O_ACCMODE) == O_WRONLY && (flags & O_CREAT) == 0) {
        const std::string other = swapper.target + ".other";
        ++swapper.swaps;
        if (support::WriteFile(other, "swap " + std::to_string(swapper.swaps)))
            rename(other.c_str(), swapper.target.c_str());
    }
    return support::kernel.openat(directory, name, flags, mode);
}

// A name that holds another file each time the copy opens it: the copy
// looks again a few times, then fails with EAGAIN and writes into none of
// the files it met.
TEST(PosixCopyAdversary, ANameThatKeepsChangingFailsTheCopy)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    ASSERT_TRUE(support::WriteFile(target, "old"));
    swapper = Swapper{target};
    bool copied;
    int error;
    {
        support::Replaced<decltype(platform::posix::SystemCalls::openat)> swapping{
            platform::posix::systemCalls.openat, SwappingOpenat};
        copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
        error = errno;
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(error, EAGAIN) << std::strerror(error);
    ASSERT_GT(swapper.swaps, 1);
    EXPECT_EQ(support::ReadFile(target), "swap " + std::to_string(swapper.swaps));
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"source", "target"}));
}

// A link that leads elsewhere only while the copy reads it: between the
// kernel's walk to the link's target and the copy's own reading of the
// link's text, the link is pointed at `text`, and back once read.
struct Repointer {
    std::string link, text;
};
Repointer repointer;

ssize_t RepointingReadlinkat(int directory, const char *name, char *text, std::size_t size)
{
    std::error_code ignored;
    const fs::path was = fs::read_symlink(repointer.link, ignored);
    fs::remove(repointer.link, ignored);
    fs::create_symlink(repointer.text, repointer.link, ignored);
    const ssize_t length = support::kernel.readlinkat(directory, name, text, size);
    fs::remove(repointer.link, ignored);
    fs::create_symlink(was, repointer.link, ignored);
    return length;
}

// The links the copy reads must lead where the kernel's walk led: a text
// that leads to another file, to nothing or down a chain of 40 more links
// fails the copy, and no file is written or made.
TEST(PosixCopyAdversary, ALinkThatLeadsElsewhereWhenReadFailsTheCopy)
{
    support::TempDir temp;
    const std::string source = temp / "source", link = temp / "link";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    ASSERT_TRUE(support::WriteFile(temp / "meant", "meant"));
    ASSERT_TRUE(support::WriteFile(temp / "other", "other"));
    fs::create_directory(temp / "chain");
    std::string chain = temp / "other";
    for (int hop = 1; hop <= 40; ++hop) {
        const std::string name = temp / "chain" + "/" + std::to_string(hop);
        fs::create_symlink(chain, name);
        chain = name;
    }
    fs::create_symlink(temp / "meant", link);
    struct Case {
        const char *what;
        std::string text;
        int error;
    } cases[] = {
        {"another file", temp / "other", EAGAIN},
        {"nothing", temp / "missing", EAGAIN},
        {"a chain of 40 links", chain, ELOOP},
    };
    using Readlinkat = decltype(platform::posix::SystemCalls::readlinkat);
    for (const Case &c : cases) {
        repointer = Repointer{link, c.text};
        bool copied;
        int error;
        {
            support::Replaced<Readlinkat> repointing{platform::posix::systemCalls.readlinkat,
                                                     RepointingReadlinkat};
            copied = platform::CopyFileReplacing(source.c_str(), link.c_str());
            error = errno;
        }
        EXPECT_FALSE(copied) << c.what;
        EXPECT_EQ(error, c.error) << c.what << ": " << std::strerror(error);
        EXPECT_EQ(fs::read_symlink(link), fs::path(temp / "meant")) << c.what;
        EXPECT_EQ(support::ReadFile(temp / "meant"), "meant") << c.what;
        EXPECT_EQ(support::ReadFile(temp / "other"), "other") << c.what;
        EXPECT_EQ(Names(temp.path()),
                  (std::vector<std::string>{"chain", "link", "meant", "other", "source"}))
            << c.what;
    }
}

// Another program's file renamed onto the new file's name just before the
// new file's close fails: the copy must remove its own file, not that one.
std::string renamedOnto, renamedFrom;

int RenamingClose(int descriptor)
{
    struct stat own, named;
    const bool isNew = fstat(descriptor, &own) == 0 && stat(renamedOnto.c_str(), &named) == 0 &&
                           own.st_dev == named.st_dev && own.st_ino == named.st_ino;
    const int closed = support::kernel.close(descriptor);
    if (!isNew)
        return closed;
    rename(renamedFrom.c_str(), renamedOnto.c_str());
    errno = EIO;
    return -1;
}

TEST(PosixCopyAdversary, AFailedCopyRemovesOnlyItsOwnFile)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    ASSERT_TRUE(support::WriteFile(temp / "other", "the other file"));
    renamedOnto = target;
    renamedFrom = temp / "other";
    bool copied;
    int error;
    {
        support::Replaced<decltype(platform::posix::SystemCalls::close)> renaming{
            platform::posix::systemCalls.close, RenamingClose};
        copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
        error = errno;
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(error, EIO) << std::strerror(error);
    EXPECT_EQ(support::ReadFile(target), "the other file");
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"source", "target"}));
}

// Written in place (the destination has a second name), a source that
// others may not read makes the destination unreadable to them before its
// first byte goes in, not after the last.
TEST(PosixCopyAdversary, InPlaceTheModeIsTightenedBeforeTheFirstByte)
{
    support::TempDir temp;
    chmod(temp.path().c_str(), 0755);
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "a secret"));
    chmod(source.c_str(), 0600);
    ASSERT_TRUE(support::WriteFile(target, "public"));
    chmod(target.c_str(), 0644);
    ASSERT_EQ(link(target.c_str(), (temp / "second").c_str()), 0);
    const bool secondUser = WhyNoSecondUser().empty();
    // The actor reads the file as nobody where it can be nobody; its
    // status 0 would mean the read worked. A mode of the moment is kept.
    Actor actor{"cat " + Quoted(target) + " >/dev/null 2>&1 || exit 9; stat -c %a " + Quoted(target) +
                    " >" + Quoted(temp / "seen") + " 2>/dev/null || true",
                secondUser};
    if (!secondUser)
        actor.command = "stat -c %a " + Quoted(target) + " >" + Quoted(temp / "seen") + "; exit 9";
    int error = 0;
    ASSERT_TRUE(CopyWhileActing(source, target, actor, error)) << std::strerror(error);
    EXPECT_EQ(actor.status, 9) << (secondUser ? "user 65534 read the destination mid-copy"
                                              : "the look at the mode failed");
    if (!secondUser) {
        EXPECT_EQ(support::ReadFile(temp / "seen"), "600\n") << "the mode mid-copy";
    }
    EXPECT_EQ(Status(target).st_mode & 0777, 0600u);
    EXPECT_EQ(support::ReadFile(temp / "second"), "a secret") << "written in place";
}

// A new file gets the source's mode under the caller's umask, which the
// copy leaves as it was; in a child, whose umask is its own.
TEST(PosixCopyAdversary, ANewFileGetsTheSourceModeUnderTheUmask)
{
    support::TempDir temp;
    struct Case {
        mode_t umask, source, expected;
    } cases[] = {{077, 0644, 0600}, {022, 0777, 0755}, {0, 0640, 0640}, {027, 0664, 0640}, {0222, 0755, 0555}};
    for (const Case &c : cases) {
        const std::string source = temp / "source", target = temp / "target";
        fs::remove(target);
        fs::remove(source);
        ASSERT_TRUE(support::WriteFile(source, "bits"));
        ASSERT_EQ(chmod(source.c_str(), c.source), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            umask(c.umask);
            const bool copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
            support::ExitChild(!copied ? 1 : umask(0) != c.umask ? 2 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << std::oct << c.umask << ": 1 the copy failed, 2 the umask changed";
        EXPECT_EQ(Status(target).st_mode & 0777, c.expected) << std::oct << "umask " << c.umask << ", source " << c.source;
    }
}

// Files of /sys report a page as their size and hold a few bytes: the copy
// holds what reading gives, not the size padded with NULs.
TEST(PosixCopyAdversary, AFileWhoseSizeLiesIsCopiedAsRead)
{
    support::TempDir temp;
    int tried = 0;
    for (const char *pseudo : {"/sys/devices/system/cpu/online", "/sys/kernel/mm/transparent_hugepage/enabled",
                               "/sys/kernel/mm/transparent_hugepage/defrag", "/sys/power/state"}) {
        const std::string content = support::ReadFile(pseudo);
        struct stat status {};
        if (stat(pseudo, &status) != 0 || content.empty() || status.st_size == static_cast<off_t>(content.size()))
            continue;
        ++tried;
        const std::string target = temp / "copy";
        fs::remove(target);
        ASSERT_TRUE(platform::CopyFileReplacing(pseudo, target.c_str())) << pseudo << ": " << std::strerror(errno);
        EXPECT_EQ(support::ReadFile(target), content) << pseudo;
    }
    if (tried == 0)
        GTEST_SKIP() << "no file of /sys here reports another size than its content's";
}

// A destination that takes no positioned write (/proc/self/comm, which the
// process may write) is written in order; in a child, whose name it is.
TEST(PosixCopyAdversary, ADestinationThatCannotSeekIsWrittenInOrder)
{
    support::TempDir temp;
    const std::string source = temp / "name";
    ASSERT_TRUE(support::WriteFile(source, "mvx-in-order"));
    const int probe = open("/proc/self/comm", O_WRONLY);
    if (probe < 0)
        GTEST_SKIP() << "/proc/self/comm cannot be written here: " << std::strerror(errno);
    const bool seekable = pwrite(probe, "x", 0, 0) == 0;
    close(probe);
    if (seekable)
        GTEST_SKIP() << "/proc/self/comm takes positioned writes here";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!platform::CopyFileReplacing(source.c_str(), "/proc/self/comm"))
            support::ExitChild(errno == ESPIPE ? 1 : 2);
        support::ExitChild(support::ReadFile("/proc/self/comm") == "mvx-in-order\n" ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: ESPIPE, 2: another error, 3: the name was not written";
}

// A file bind-mounted on the destination: the directory refuses to let it
// go (EBUSY), so the mounted file is written in place.
TEST(PosixCopyAdversary, ABindMountedDestinationIsWrittenInPlace)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target", mounted = temp / "mounted";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    ASSERT_TRUE(support::WriteFile(target, "old"));
    ASSERT_TRUE(support::WriteFile(mounted, "the mounted file"));
    if (mount(mounted.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a bind mount was refused: " << std::strerror(errno);
    errno = 0;
    const bool copied = platform::CopyFileReplacing(source.c_str(), target.c_str());
    const int error = errno;
    const std::string seen = support::ReadFile(target);
    umount2(target.c_str(), MNT_DETACH);
    EXPECT_TRUE(copied) << std::strerror(error);
    EXPECT_EQ(seen, "the copy");
    EXPECT_EQ(support::ReadFile(mounted), "the copy");
    EXPECT_EQ(support::ReadFile(target), "old") << "the file under the mount";
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"mounted", "source", "target"}));
}

int InodeFlags(const std::string &path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    int flags = -1;
    if (descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0)
        flags = -1;
    close(descriptor);
    return flags;
}

bool SetInodeFlags(const std::string &path, int flags)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const bool set = descriptor >= 0 && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    close(descriptor);
    return set;
}

// A directory whose file system keeps inode flags: in the test's own
// directory where that one does, else on an ext4 image of its own on a
// loop device, unmounted when the object goes. path() is empty where
// neither can be had, and why() says why.
class FlagsDirectory {
public:
    explicit FlagsDirectory(const std::string &point) : point_(point)
    {
        fs::create_directory(point_);
        const int flags = InodeFlags(point_);
        if (flags >= 0 && SetInodeFlags(point_, flags | FS_NODUMP_FL) && SetInodeFlags(point_, flags)) {
            path_ = point_;
            return;
        }
        const std::string image = point_ + ".img";
        if (Run({"sh", "-c", "truncate -s 16M " + Quoted(image) + " && mkfs.ext4 -q " + Quoted(image) +
                                 " && mount -o loop " + Quoted(image) + " " + Quoted(point_) + " 2>/dev/null"}) != 0) {
            why_ = "the file system here keeps no inode flags, and an ext4 image could not be mounted";
            return;
        }
        mounted_ = true;
        path_ = point_;
    }
    ~FlagsDirectory()
    {
        if (mounted_)
            umount2(point_.c_str(), 0);
    }
    const std::string &path() const { return path_; }
    const std::string &why() const { return why_; }

private:
    std::string point_, path_, why_;
    bool mounted_ = false;
};

// Inode flags set for the life of the object, the old ones back after.
class FlagsSet {
public:
    FlagsSet(const std::string &path, int flags) : path_(path), old_(InodeFlags(path))
    {
        set_ = old_ >= 0 && SetInodeFlags(path_, old_ | flags);
    }
    ~FlagsSet()
    {
        if (set_)
            SetInodeFlags(path_, old_);
    }
    bool set() const { return set_; }

private:
    std::string path_;
    int old_;
    bool set_;
};

// A file system that does not say which attributes it reports (statx's
// attribute mask empty, as many gave before Linux 6.0): the directory's
// inode flags are asked instead.
int StatxWithoutAttributeMask(int directory, const char *name, int flags, unsigned int mask,
                              struct statx *status)
{
    const int looked = support::kernel.statx(directory, name, flags, mask, status);
    if (looked == 0)
        status->stx_attributes_mask = status->stx_attributes = 0;
    return looked;
}

// A directory that keeps every name (chattr +a) lets a new file in but no
// name out: an old file there is written in place, a new one linked to its
// name, and neither leaves a temporary that could never go again; whether
// statx tells the directory's attributes or not.
TEST(PosixCopyAdversary, AnAppendOnlyDirectoryGetsNoTemporary)
{
    support::TempDir temp;
    FlagsDirectory volume(temp / "volume");
    if (volume.path().empty())
        GTEST_SKIP() << volume.why();
    const std::string source = temp / "source";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    using Statx = decltype(platform::posix::SystemCalls::statx);
    for (bool told : {true, false}) {
        const char *what = told ? "statx tells the attributes" : "statx tells no attributes";
        const std::string kept = volume.path() + (told ? "/told" : "/untold");
        fs::create_directory(kept);
        ASSERT_TRUE(support::WriteFile(kept + "/old", "old"));
        const ino_t before = Status(kept + "/old").st_ino;
        {
            FlagsSet appendOnly(kept, FS_APPEND_FL);
            ASSERT_TRUE(appendOnly.set()) << "chattr +a: " << std::strerror(errno);
            std::optional<support::Replaced<Statx>> untold;
            if (!told)
                untold.emplace(platform::posix::systemCalls.statx, StatxWithoutAttributeMask);
            EXPECT_TRUE(platform::CopyFileReplacing(source.c_str(), (kept + "/old").c_str()))
                << what << ": " << std::strerror(errno);
            EXPECT_TRUE(platform::CopyFileReplacing(source.c_str(), (kept + "/new").c_str()))
                << what << ": " << std::strerror(errno);
            EXPECT_EQ(Names(kept), (std::vector<std::string>{"new", "old"})) << what;
        }
        EXPECT_EQ(support::ReadFile(kept + "/old"), "the copy") << what;
        EXPECT_EQ(Status(kept + "/old").st_ino, before) << what << ": written in place";
        EXPECT_EQ(support::ReadFile(kept + "/new"), "the copy") << what;
    }
}

// An old file's inode flags (chattr d, A, S) stay on the destination,
// which is replaced whole: the new file is given them.
TEST(PosixCopyAdversary, AReplacedFileKeepsItsInodeFlags)
{
    support::TempDir temp;
    FlagsDirectory volume(temp / "volume");
    if (volume.path().empty())
        GTEST_SKIP() << volume.why();
    const std::string source = temp / "source", target = volume.path() + "/target";
    ASSERT_TRUE(support::WriteFile(source, "the copy"));
    struct Case {
        const char *what;
        int flags;
    } cases[] = {
        {"d (no dump)", FS_NODUMP_FL},
        {"A (no access time)", FS_NOATIME_FL},
        {"S (synchronous)", FS_SYNC_FL},
        {"d, A and S", FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL},
    };
    for (const Case &c : cases) {
        fs::remove(target);
        ASSERT_TRUE(support::WriteFile(target, "old"));
        ASSERT_TRUE(SetInodeFlags(target, InodeFlags(target) | c.flags)) << c.what << ": " << std::strerror(errno);
        const ino_t before = Status(target).st_ino;
        ASSERT_TRUE(platform::CopyFileReplacing(source.c_str(), target.c_str())) << c.what << ": " << std::strerror(errno);
        EXPECT_EQ(support::ReadFile(target), "the copy") << c.what;
        EXPECT_EQ(InodeFlags(target) & c.flags, c.flags) << c.what;
        EXPECT_NE(Status(target).st_ino, before) << c.what << ": replaced whole";
    }
}

}  // namespace
