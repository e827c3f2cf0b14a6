/*
 * Tests the directory, drive and file copy calls of the library against a real file system. Most
 * tests work in a temporary folder of their own, make the call with paths in mixed separators,
 * then look at the disk with std::filesystem: Tree lists what is there, so leftovers and missing
 * entries both show. Native turns the library's spelling into one those checks can use. Sections
 * under _WIN32 cover drives; the others cover user rights and the lack of drives on Linux.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "morvex.h"
#include "support/standard_input.h"
#include "support/temp_dir.h"
#include "support/volumes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The path as the test's own file-system calls take it: on Linux a '\' of
// the library's spelling is a separator only to the library.
fs::path Native(const std::string &path)
{
#ifdef _WIN32
    return fs::path(path);
#else
    // Without this step a name such as "a\b" would be looked up as one entry whose name contains a
    // backslash.
    std::string native = path;
    for (char &c : native)
        if (c == '\\')
            c = '/';
    return fs::path(native);
#endif
}

// Every entry under root, as relative paths with '/', sorted.
std::vector<std::string> Tree(const std::string &root)
{
    std::vector<std::string> entries;
    // A directory gets a trailing '/', so "a/" and a file "a" cannot be taken for each other.
    for (const auto &entry : fs::recursive_directory_iterator(root))
        entries.push_back(fs::relative(entry.path(), root).generic_string() +
                          (entry.is_directory() ? "/" : ""));
    // The iterator's order is unspecified; sorting lets the tests compare with a fixed list.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Goes into a directory for the life of the object.
class CurrentDirectory {
public:
    // The old directory is saved before the body changes it, and the destructor goes back even
    // when an ASSERT leaves the test early. The current directory belongs to the whole process, so
    // objects of this class must not overlap in different threads.
    explicit CurrentDirectory(const std::string &path) : saved_(fs::current_path())
    {
        fs::current_path(path);
    }
    ~CurrentDirectory() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

TEST(DirectoryCreate, MakesTheWholeTreeHoweverSeparated)
{
    // In the sorted order that Tree returns.
    const std::vector<std::string> made = {"a/", "a/b/", "a/b/c/"};
    const char *spellings[] = {"\\a\\b\\c", "/a/b/c", "\\a//b\\\\c/", "/\\a\\/b/\\c\\", "//a/b//c//"};
    for (const char *spelling : spellings) {
        // A new folder for each spelling, so the first call really has to make all three levels.
        support::TempDir temp;
        const std::string path = temp.path() + spelling;
        EXPECT_EQ(UtlDirectoryCreate(path.c_str()), 1) << path;
        EXPECT_EQ(Tree(temp.path()), made) << path;
        // A tree that is already there counts as success and stays as it is.
        EXPECT_EQ(UtlDirectoryCreate(path.c_str()), 1) << "again: " << path;
        EXPECT_EQ(Tree(temp.path()), made) << "again: " << path;
        const std::string backslashed = support::Backslashed(path);
        EXPECT_EQ(UtlDirectoryCreate(backslashed.c_str()), 1) << backslashed;
        EXPECT_EQ(Tree(temp.path()), made) << backslashed;
    }
}

// The existing level "a" is passed through, and the file in it must survive.
TEST(DirectoryCreate, MakesOnlyWhatIsMissing)
{
    support::TempDir temp;
    fs::create_directories(temp / "a");
    ASSERT_TRUE(support::WriteFile(temp / "a" + "/keep", "kept"));
    EXPECT_EQ(UtlDirectoryCreate((temp.path() + "\\a\\b\\c").c_str()), 1);
    EXPECT_EQ(Tree(temp.path()), (std::vector<std::string>{"a/", "a/b/", "a/b/c/", "a/keep"}));
    EXPECT_EQ(support::ReadFile(temp / "a" + "/keep"), "kept");
}

TEST(DirectoryCreate, AFileInPlaceOfAComponentStopsIt)
{
    struct Case {
        const char *file;    // made as a file first
        const char *target;  // then created as a directory path
        // The whole tree expected afterwards, which is the one set up before the call.
        std::vector<std::string> tree;
    } cases[] = {
        {"a", "a\\b\\c", {"a"}},
        {"a/b", "a\\b\\c", {"a/", "a/b"}},
        {"a/b", "a/b", {"a/", "a/b"}},
    };
    for (const Case &c : cases) {
        support::TempDir temp;
        // Makes only the parents of the file; for "a" that is the temporary folder itself, which
        // already exists.
        fs::create_directories((fs::path(temp.path()) / c.file).parent_path());
        ASSERT_TRUE(support::WriteFile(temp / c.file, "file"));
        const std::string path = temp.path() + "\\" + c.target;
        // The last case names the file itself: that something exists there is not enough, it has
        // to be a directory.
        EXPECT_EQ(UtlDirectoryCreate(path.c_str()), 0) << path;
        EXPECT_EQ(Tree(temp.path()), c.tree) << path;
        EXPECT_EQ(support::ReadFile(temp / c.file), "file") << path;
    }
}

// A path is refused as a whole: "\a\b*c\d" must not leave "a" behind, although that component is
// valid. The limit is on the full path, 260 characters passing and 261 failing.
TEST(DirectoryCreate, InvalidOrOverlongPathsCreateNothing)
{
    support::TempDir temp;
    // 261 and 260 characters in all.
    const std::string tooLong = "\\x\\" + std::string(261 - temp.path().size() - 3, 'y');
    // The 3 taken off are the characters of "\x\". With a temporary path of 20 characters the name
    // gets 237, and 20 + 3 + 237 = 260.
    const std::string fits = "\\x\\" + std::string(260 - temp.path().size() - 3, 'y');
    struct Case {
        std::string rest;
        int result;
    } cases[] = {
        {"\\a\\b*c\\d", 0}, {"\\a\\CON\\d", 0}, {"\\ok\\con.log", 0}, {"\\a\\b?", 0},
        {"\\a\\b<c", 0},    {"\\a\\lpt1", 0},   {"/a/x\"y/z", 0},      {tooLong, 0},
        {fits, 1},
    };
    // The one path that succeeds comes last, since its directory would break the emptiness check
    // of a refused path after it.
    for (const Case &c : cases) {
        const std::string path = temp.path() + c.rest;
        EXPECT_EQ(UtlDirectoryCreate(path.c_str()), c.result) << path.size() << " " << path;
        if (c.result == 0) {
            EXPECT_TRUE(fs::is_empty(temp.path())) << path;
        }
    }
    EXPECT_TRUE(fs::is_directory(Native(temp.path() + fits))) << fits.size();
    EXPECT_EQ(UtlDirectoryCreate(nullptr), 0);
}

TEST(DirectoryCreate, RelativeAndRootedPaths)
{
    support::TempDir temp;
    // Declared after temp and so destroyed before it: the process has left the folder by the time
    // temp's destructor runs.
    CurrentDirectory inside(temp.path());
    EXPECT_EQ(UtlDirectoryCreate("r1\\r2/"), 1);
    EXPECT_TRUE(fs::is_directory(temp.path() + "/r1/r2"));
    // Rooted: the temporary folder without its drive, on the current drive.
    std::string rooted = support::Backslashed(temp.path());
#ifdef _WIN32
    ASSERT_EQ(rooted[1], ':');
    const std::string drive = rooted.substr(0, 2);
    // Drops the two characters of the drive, so "C:\t" becomes "\t".
    rooted = rooted.substr(2);
    // A drive-relative path has the bare designator as its root, and the
    // runtime may not take that for a directory; then nothing is made.
    const int rootPasses = UtlDirectoryExists(drive.c_str());
    EXPECT_EQ(UtlDirectoryCreate((drive + "d1\\d2").c_str()), rootPasses) << "drive-relative";
    EXPECT_EQ(fs::is_directory(temp.path() + "/d1/d2"), rootPasses == 1);
    // Cleared away whether or not it was made, so that the final listing is the same in both
    // cases.
    fs::remove_all(temp.path() + "/d1");
#endif
    // Needs the current drive to be the temporary folder's, which the change of directory above
    // sees to.
    EXPECT_EQ(UtlDirectoryCreate((rooted + "\\s1\\s2").c_str()), 1) << rooted;
    EXPECT_TRUE(fs::is_directory(temp.path() + "/s1/s2"));
    EXPECT_EQ(Tree(temp.path()), (std::vector<std::string>{"r1/", "r1/r2/", "s1/", "s1/s2/"}));
}

// Eight threads ask for the same thirteen nested directories at once. A thread that finds a level
// missing may lose the race to make it, and must still report success because the directory is
// there.
TEST(Concurrency, DirectoryCreateRacingForOneTreeAllSucceed)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    support::TempDir temp;
    std::atomic<int> failures{0};
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = temp.path() + "\\r" + std::to_string(round) +
                                 "\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l";
        // Counts the threads that have started; each spins until all eight have, so that the calls
        // overlap as much as possible.
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                ready.fetch_add(1);
                while (ready.load() < kThreads) {
                }
                // Counted here and checked after the rounds, so the threads themselves make no
                // test assertions.
                if (UtlDirectoryCreate(path.c_str()) != 1)
                    failures.fetch_add(1);
            });
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_TRUE(fs::is_directory(Native(path))) << path;
    }
    EXPECT_EQ(failures.load(), 0);
}

TEST(DirectoryExists, OnlyExistingDirectories)
{
    support::TempDir temp;
    fs::create_directories(temp.path() + "/d/e");
    ASSERT_TRUE(support::WriteFile(temp / "f", "x"));
    // Execute bits share the mode word with the kind of entry.
    ASSERT_TRUE(support::WriteFile(temp / "run", "x"));
    // Sets each permission bit, so a test that mixed these bits up with the file type would take
    // "run" for a directory.
    fs::permissions(temp / "run", fs::perms::all);
    struct Case {
        std::string path;
        int exists;
    } cases[] = {
        {temp.path(), 1},
        {temp.path() + "\\d", 1},
        {temp.path() + "/d\\\\e", 1},
        {temp.path() + "\\f", 0},
        {temp.path() + "\\run", 0},
        {temp.path() + "\\missing", 0},
        {temp.path() + "\\f\\e", 0},
    };
    // The path through "f" goes on below a regular file and must simply count as missing.
    for (const Case &c : cases)
        EXPECT_EQ(UtlDirectoryExists(c.path.c_str()), c.exists) << c.path;
    EXPECT_EQ(UtlDirectoryExists(nullptr), 0);
}

// With no drive in the path there is nothing that could be absent, so the answer is 1; NULL is no
// path and gives 0.
TEST(DriveExists, PathsWithoutADriveNameNoneToCheck)
{
    const char *paths[] = {"", "rel\\x", "\\rooted\\x", "/x", "\\\\srv\\shr", "\\\\srv"};
    for (const char *path : paths)
        EXPECT_EQ(UtlDriveExists(path), 1) << path;
    EXPECT_EQ(UtlDriveExists(nullptr), 0);
    // The character before 'A' stands for the current drive.
    EXPECT_EQ(UtlDriveExists("@:\\x"), 1);
    EXPECT_EQ(UtlDriveExists("1:\\x"), 0);
    // '[' is the character right after 'Z', so this tests the upper end of the letter range.
    EXPECT_EQ(UtlDriveExists("[:\\x"), 0);
}

// Whether the platform has drive letter's drive; Linux has none.
bool HasDrive(char letter)
{
#ifdef _WIN32
    // Bit 0 stands for A, bit 1 for B and so on: for 'C' the mask is shifted by 2.
    return (GetLogicalDrives() >> (letter - 'A') & 1) != 0;
#else
    (void)letter;
    return false;
#endif
}

// The answer depends on the drive alone, so the paths behind it need not exist, and "c:" or "C:x"
// do as well as a full path.
TEST(DriveExists, EachLetterInBothCases)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const int expected = HasDrive(letter) ? 1 : 0;
        const char lower = static_cast<char>(letter - 'A' + 'a');
        const std::string paths[] = {std::string(1, letter) + ":\\no\\such\\dir",
                                     std::string(1, lower) + ":\\no\\such\\dir",
                                     std::string(1, lower) + ":", std::string(1, letter) + ":x"};
        for (const std::string &path : paths)
            EXPECT_EQ(UtlDriveExists(path.c_str()), expected) << path;
    }
}

#ifdef _WIN32
TEST(DriveExists, DrivesWineMapsAndOneItDoesNot)
{
    support::TempDir temp;
    ASSERT_EQ(temp.path()[1], ':');
    EXPECT_EQ(UtlDriveExists(temp.path().c_str()), 1) << temp.path();
    char unmapped = 0;
    // Searches from Y down to D and stops at the first letter without a drive; unmapped stays 0
    // when there is none.
    for (char letter = 'Y'; letter > 'C' && unmapped == 0; --letter)
        if (!HasDrive(letter))
            unmapped = letter;
    ASSERT_NE(unmapped, 0) << "every letter is mapped";
    const std::string path = std::string(1, unmapped) + ":\\a\\b";
    EXPECT_EQ(UtlDriveExists(path.c_str()), 0) << path;
    // The root of an absent drive is no directory, and nothing can be created below it.
    EXPECT_EQ(UtlDirectoryExists((std::string(1, unmapped) + ":\\").c_str()), 0) << path;
    EXPECT_EQ(UtlDirectoryCreate(path.c_str()), 0) << path;
}
#endif

#ifndef _WIN32
// As user 65534 (nobody) under root's 0755 directory the make is refused,
// while the looks before and after it find nothing: the caller learns the
// refusal. Root passes every check of rights under Wine: the Windows steps
// show the same with a refused _mkdir.
TEST(DirectoryCreate, AFailedMakeLeavesItsCauseInErrno)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "becoming user 65534 needs root";
    support::TempDir temp;
    // The child needs to read and pass through this folder once it is no longer root; otherwise
    // the refusal could come from here and not from "closed".
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    fs::create_directory(temp / "closed");
    ASSERT_EQ(chmod((temp / "closed").c_str(), 0755), 0);
    const std::string path = temp / "closed" + "/a/b";
    // Rights are given up in a child process, because the parent could not take them back and
    // needs them for the tests that follow.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Groups go first and the user last: after the change of user the process would no longer
        // have the right to change its groups.
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
            setresuid(65534, 65534, 65534) != 0)
            _exit(255);
        // Cleared so that a failure which sets no errno shows as status 0 and not as an older
        // error.
        errno = 0;
        // The exit status: the errno of the failure, 254 for a success.
        _exit(UtlDirectoryCreate(path.c_str()) != 0 ? 254 : errno);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Tells a child that could not change its user from one whose call gave an unexpected result.
    ASSERT_NE(WEXITSTATUS(status), 255) << "could not become user 65534";
    EXPECT_EQ(WEXITSTATUS(status), EACCES) << std::strerror(WEXITSTATUS(status));
    EXPECT_TRUE(fs::is_empty(temp / "closed"));
}

TEST(DriveExists, LinuxHasNoDrivesSoDrivePathsNameNothing)
{
    support::TempDir temp;
    // Behind "C:" stands a folder that does exist, so a library that merely dropped the drive
    // would succeed here.
    const std::string onDrive = "C:" + support::Backslashed(temp.path()) + "\\a";
    EXPECT_EQ(UtlDirectoryExists(("C:" + temp.path()).c_str()), 0);
    EXPECT_EQ(UtlDirectoryCreate(onDrive.c_str()), 0);
    EXPECT_TRUE(fs::is_empty(temp.path()));
}
#endif

TEST(FileCopy, CopiesAndReplaces)
{
    support::TempDir temp;
    const std::string source = temp / "source.txt", target = temp / "target.txt";
    // Large enough that a copy working in blocks is likely to need several of them.
    const std::string content(200000, 'c');
    ASSERT_TRUE(support::WriteFile(source, content));
    EXPECT_NE(UtlFileCopy(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(support::ReadFile(target), content);

    // The shorter text must replace the old one completely; without truncation the rest of the
    // 200000 bytes would remain.
    ASSERT_TRUE(support::WriteFile(source, "new and shorter"));
    EXPECT_NE(UtlFileCopy(support::Backslashed(source).c_str(), support::Backslashed(target).c_str()), 0);
    EXPECT_EQ(support::ReadFile(target), "new and shorter");
    EXPECT_EQ(support::ReadFile(source), "new and shorter");

    // An empty source is a valid copy: the target stays a file and shrinks to 0 bytes.
    ASSERT_TRUE(support::WriteFile(source, ""));
    EXPECT_NE(UtlFileCopy(source.c_str(), target.c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

// A failed copy must keep the old target and leave nothing beside it. The sources are a missing
// file, a directory, and a missing file inside a directory.
TEST(FileCopy, FailuresLeaveTheDestinationAlone)
{
    support::TempDir temp;
    const std::string target = temp / "target.txt";
    fs::create_directories(temp.path() + "/dir");
    struct Case {
        std::string source;
    };
    std::vector<Case> cases = {{temp / "missing"}, {temp / "dir"}, {temp / "dir" + "\\missing"}};
#ifndef _WIN32
    // A file whose every read fails: the copy gives up instead of trying again.
    cases.push_back({"/proc/self/mem"});
#endif
    for (const Case &c : cases) {
        ASSERT_TRUE(support::WriteFile(target, "old"));
        EXPECT_EQ(UtlFileCopy(c.source.c_str(), target.c_str()), 0) << c.source;
        EXPECT_EQ(support::ReadFile(target), "old") << c.source;
        // The full listing also catches a partly written file left under another name.
        EXPECT_EQ(Tree(temp.path()), (std::vector<std::string>{"dir/", "target.txt"})) << c.source;
    }
    EXPECT_EQ(UtlFileCopy(nullptr, target.c_str()), 0);
    EXPECT_EQ(UtlFileCopy(target.c_str(), nullptr), 0);
    // Here the source is good and the directory of the destination is missing.
    EXPECT_EQ(UtlFileCopy(target.c_str(), (temp / "no" + "\\such\\dir").c_str()), 0);
    EXPECT_EQ(support::ReadFile(target), "old");
}

// With standard input closed, the next file opened gets descriptor 0. That is a valid descriptor,
// so code that takes 0 for a failed open would break here.
TEST(FileCopy, TheFilesOfTheCopyMayGetDescriptorZero)
{
    support::TempDir temp;
    const std::string source = temp / "source", target = temp / "target";
    ASSERT_TRUE(support::WriteFile(source, "on descriptor zero"));
    {
        support::StandardInputClosed closed;
        EXPECT_NE(UtlFileCopy(source.c_str(), target.c_str()), 0);
        EXPECT_EQ(support::ReadFile(target), "on descriptor zero");
        // The second copy finds a target already in place, so replacing is tried under the same
        // condition as creating.
        ASSERT_TRUE(support::WriteFile(source, "again, replacing"));
        EXPECT_NE(UtlFileCopy(source.c_str(), target.c_str()), 0);
        // The library closed what it opened: descriptor 0 is free again.
        EXPECT_EQ(support::FirstFreeDescriptor(), 0);
    }
    EXPECT_EQ(support::ReadFile(target), "again, replacing");
}

// The replacement is made beside the old file, so it is on the same volume
// even where the directory above is another one.
TEST(RealVolume, CopyReplacesAFileAtTheTopOfAVolume)
{
    const std::string volume = support::MountedVolume(3);
    if (volume.empty())
        GTEST_SKIP() << "no tmpfs of 3 GiB mounted (mounting needs root)";
    // Taken before the target is made, so that the last comparison covers just what this test
    // leaves behind.
    const std::vector<std::string> before = Tree(Native(volume).string());
    support::TempDir temp;
    const std::string source = temp / "source";
    const std::string target = volume + support::Separator() + "copy-at-the-top";
    ASSERT_TRUE(support::WriteFile(target, "old content"));
    ASSERT_TRUE(support::WriteFile(source, "new"));
    EXPECT_NE(UtlFileCopy(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(support::ReadFile(target), "new");
    // The target goes first; what then differs from the listing before was left over by the copy.
    fs::remove(Native(target));
    EXPECT_EQ(Tree(Native(volume).string()), before) << "left at the top of the volume";
}

}  // namespace
