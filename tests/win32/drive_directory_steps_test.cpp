// What the drive and directory operations ask of the Windows runtime, call
// by call, with its _access, _stat, _mkdir, _getdcwd and the kernel's copy
// replaced by a file system that a test machine has no way to offer: drive
// letters, shares, a directory that fails to be made part-way or loses a
// race.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "morvex.h"
#include "win32/replaced_entry.h"

namespace {

using platform::win32::systemCalls;
using support::Replaced;

enum class Kind { Directory, File };

class ScriptedFileSystem;
ScriptedFileSystem *scripted;

// A file system of named entries. Every runtime call is logged as
// "service argument" in the order it is made. As on a real system, a look
// that finds nothing sets errno to ENOENT and a failed make to its cause.
class ScriptedFileSystem : public ::testing::Test {
protected:
    std::map<std::string, Kind> entries;
    std::vector<std::string> calls;
    // Making this directory fails with EACCES; the entry of the given kind
    // then appears, as if another process had made it in between.
    std::string mkdirLoses;
    Kind madeMeanwhile = Kind::Directory;
    bool mkdirLosesLeavesNothing = false;

    void SetUp() override { scripted = this; }

private:
    bool Look(const char *path, bool found)
    {
        if (entries.count(path) == 0)
            errno = ENOENT;
        return found;
    }

    static int __cdecl Access(const char *path, int mode)
    {
        EXPECT_EQ(mode, 0);
        scripted->calls.push_back(std::string("exists ") + path);
        return scripted->Look(path, scripted->entries.count(path) != 0) ? 0 : -1;
    }

    static int __cdecl Stat(const char *path, platform::win32::RuntimeStatRecord *status)
    {
        scripted->calls.push_back(std::string("directory ") + path);
        auto found = scripted->entries.find(path);
        if (!scripted->Look(path, found != scripted->entries.end()))
            return -1;
        *status = {};
        status->st_mode = found->second == Kind::Directory ? _S_IFDIR : _S_IFREG;
        return 0;
    }

    static int __cdecl Mkdir(const char *path)
    {
        ScriptedFileSystem &fs = *scripted;
        fs.calls.push_back(std::string("make ") + path);
        if (path == fs.mkdirLoses) {
            if (!fs.mkdirLosesLeavesNothing)
                fs.entries[path] = fs.madeMeanwhile;
            errno = EACCES;
            return -1;
        }
        const std::string name = path;
        auto parent = fs.entries.find(name.substr(0, name.rfind('\\')));
        if (fs.entries.count(name) != 0) {
            errno = EEXIST;
            return -1;
        }
        if (parent != fs.entries.end() && parent->second == Kind::File) {
            errno = ENOTDIR;
            return -1;
        }
        fs.entries[path] = Kind::Directory;
        return 0;
    }

    // The current drive, C and X have a current directory.
    static char *__cdecl CurrentDirectory(int drive, char *buffer, int size)
    {
        EXPECT_EQ(size, 260);
        scripted->calls.push_back("drive " + std::to_string(drive));
        if (drive != 0 && drive != 3 && drive != 24)
            return nullptr;
        std::strcpy(buffer, "C:\\");
        return buffer;
    }

    Replaced<decltype(systemCalls._access)> access_{systemCalls._access, Access};
    Replaced<decltype(systemCalls._stat)> stat_{systemCalls._stat, Stat};
    Replaced<decltype(systemCalls._mkdir)> mkdir_{systemCalls._mkdir, Mkdir};
    Replaced<decltype(systemCalls._getdcwd)> getdcwd_{systemCalls._getdcwd, CurrentDirectory};
};

using Calls = std::vector<std::string>;

TEST_F(ScriptedFileSystem, CreateTestsTheRootThenEachComponentOnce)
{
    struct Case {
        const char *path;
        Calls calls;
    } cases[] = {
        {"X:\\a\\b", {"directory X:\\", "directory X:\\a", "make X:\\a", "directory X:\\a\\b", "make X:\\a\\b"}},
        {"X:/a//b/", {"directory X:\\", "directory X:\\a", "make X:\\a", "directory X:\\a\\b", "make X:\\a\\b"}},
        {"x:a\\b", {"directory x:", "directory x:a", "make x:a", "directory x:a\\b", "make x:a\\b"}},
        {"X:", {"directory X:\\"}},
        {"X:\\", {"directory X:\\"}},
        {"\\a\\b", {"directory \\a", "make \\a", "directory \\a\\b", "make \\a\\b"}},
        {"/a/b", {"directory \\a", "make \\a", "directory \\a\\b", "make \\a\\b"}},
        {"a\\b", {"directory a", "make a", "directory a\\b", "make a\\b"}},
        {"", {}},
        {"\\\\srv\\shr\\a\\b",
         {"exists \\\\srv\\shr\\a", "make \\\\srv\\shr\\a", "exists \\\\srv\\shr\\a\\b",
          "make \\\\srv\\shr\\a\\b"}},
        {"\\\\srv\\shr\\a", {"exists \\\\srv\\shr\\a", "make \\\\srv\\shr\\a"}},
        {"\\\\srv/shr/a//b/",
         {"exists \\\\srv\\shr\\a", "make \\\\srv\\shr\\a", "exists \\\\srv\\shr\\a\\b",
          "make \\\\srv\\shr\\a\\b"}},
        // Not in UNC form: a rooted path on the current drive.
        {"\\\\srv\\shr", {"directory \\srv", "make \\srv", "directory \\srv\\shr", "make \\srv\\shr"}},
    };
    for (const Case &c : cases) {
        entries = {{"X:\\", Kind::Directory}, {"x:", Kind::Directory},
                   {"\\\\srv\\shr\\", Kind::Directory}};
        calls.clear();
        EXPECT_EQ(UtlDirectoryCreate(c.path), 1) << c.path;
        EXPECT_EQ(calls, c.calls) << c.path;
        // Everything now exists: one test a component and nothing made.
        calls.clear();
        EXPECT_EQ(UtlDirectoryCreate(c.path), 1) << "again: " << c.path;
        for (const std::string &call : calls)
            EXPECT_NE(call.rfind("make", 0), 0u) << "again: " << c.path << ": " << call;
    }
}

// errno names the cause: the failed make's, never the look's after it.
TEST_F(ScriptedFileSystem, CreateStopsAtTheFirstFailure)
{
    struct Case {
        const char *path;
        std::map<std::string, Kind> before;
        Calls calls;
        int error;
    } cases[] = {
        // No drive X: nothing is tried.
        {"X:\\a", {}, {"directory X:\\"}, ENOENT},
        {"X:\\a", {{"X:\\", Kind::File}}, {"directory X:\\"}, 0},
        // A file in place of a component: making it fails.
        {"X:\\a\\b",
         {{"X:\\", Kind::Directory}, {"X:\\a", Kind::File}},
         {"directory X:\\", "directory X:\\a", "make X:\\a", "directory X:\\a"},
         EEXIST},
        // A share: an existing file counts, making the next one under it fails.
        {"\\\\s\\h\\f\\b",
         {{"\\\\s\\h\\f", Kind::File}},
         {"exists \\\\s\\h\\f", "exists \\\\s\\h\\f\\b", "make \\\\s\\h\\f\\b",
          "exists \\\\s\\h\\f\\b"},
         ENOTDIR},
    };
    for (const Case &c : cases) {
        entries = c.before;
        calls.clear();
        errno = 0;
        EXPECT_EQ(UtlDirectoryCreate(c.path), 0) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
        EXPECT_EQ(calls, c.calls) << c.path;
        EXPECT_EQ(entries, c.before) << c.path;
    }
}

TEST_F(ScriptedFileSystem, CreateOnAShareAcceptsAFileAsTheLastComponent)
{
    entries = {{"\\\\s\\h\\a", Kind::Directory}, {"\\\\s\\h\\a\\f", Kind::File}};
    const auto before = entries;
    EXPECT_EQ(UtlDirectoryCreate("\\\\s\\h\\a\\f"), 1);
    EXPECT_EQ(calls, (Calls{"exists \\\\s\\h\\a", "exists \\\\s\\h\\a\\f"}));
    EXPECT_EQ(entries, before);
}

BOOL WINAPI DoubleByteLeadByte(BYTE byte)
{
    return byte >= 0x81 && byte <= 0x9F;
}

// In a double-byte code page a share's name may end in a character whose
// trail byte is '\\': the path is then a share root alone, and making it
// asks only whether the share is there.
TEST_F(ScriptedFileSystem, CreateOfAShareRootWithADoubleByteNameOnlyAsks)
{
    Replaced<decltype(systemCalls.IsDBCSLeadByte)> leadByte{systemCalls.IsDBCSLeadByte,
                                                            DoubleByteLeadByte};
    const std::string root = "\\\\srv\\\x95\\h\\";
    struct Case {
        std::map<std::string, Kind> before;
        int result;
    } cases[] = {
        {{{root, Kind::Directory}}, 1},
        {{}, 0},
    };
    for (const Case &c : cases) {
        entries = c.before;
        calls.clear();
        EXPECT_EQ(UtlDirectoryCreate("\\\\srv\\\x95\\h"), c.result) << c.before.size();
        EXPECT_EQ(calls, (Calls{"exists " + root}));
        EXPECT_EQ(entries, c.before);
    }
}

TEST_F(ScriptedFileSystem, AMkdirFailingPartWayKeepsWhatWasMade)
{
    entries = {{"X:\\", Kind::Directory}};
    mkdirLoses = "X:\\a\\b";
    mkdirLosesLeavesNothing = true;
    errno = 0;
    EXPECT_EQ(UtlDirectoryCreate("X:\\a\\b\\c"), 0);
    EXPECT_EQ(errno, EACCES) << "the make's cause, not the look's ENOENT after it";
    EXPECT_EQ(calls, (Calls{"directory X:\\", "directory X:\\a", "make X:\\a", "directory X:\\a\\b",
                            "make X:\\a\\b", "directory X:\\a\\b"}));
    EXPECT_EQ(entries, (std::map<std::string, Kind>{{"X:\\", Kind::Directory},
                                                    {"X:\\a", Kind::Directory}}));
    // Repeating the call once the fault is gone passes over what exists.
    mkdirLoses.clear();
    calls.clear();
    EXPECT_EQ(UtlDirectoryCreate("X:\\a\\b\\c"), 1);
    EXPECT_EQ(calls, (Calls{"directory X:\\", "directory X:\\a", "directory X:\\a\\b", "make X:\\a\\b",
                            "directory X:\\a\\b\\c", "make X:\\a\\b\\c"}));
}

TEST_F(ScriptedFileSystem, AComponentMadeByAnotherProcessInBetweenCountsAsMade)
{
    struct Case {
        const char *path;
        const char *lost;
        std::optional<Kind> made;  // none: the race leaves nothing there
        int result;
    } cases[] = {
        {"X:\\a\\b", "X:\\a", Kind::Directory, 1},
        {"X:\\a\\b", "X:\\a", Kind::File, 0},
        {"X:\\a\\b", "X:\\a\\b", std::nullopt, 0},
        {"\\\\s\\h\\a\\b", "\\\\s\\h\\a", Kind::Directory, 1},
        {"\\\\s\\h\\a\\b", "\\\\s\\h\\a\\b", Kind::File, 1},
        {"\\\\s\\h\\a", "\\\\s\\h\\a", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        entries = {{"X:\\", Kind::Directory}};
        calls.clear();
        mkdirLoses = c.lost;
        mkdirLosesLeavesNothing = !c.made.has_value();
        madeMeanwhile = c.made.value_or(Kind::Directory);
        EXPECT_EQ(UtlDirectoryCreate(c.path), c.result) << c.path << " " << c.lost;
        if (c.result == 1) {
            const std::string last = std::string(c.path);
            EXPECT_EQ(entries.count(last), 1u) << c.path;
        }
    }
}

TEST_F(ScriptedFileSystem, CreateRefusesInvalidNamesUntouched)
{
    entries = {{"X:\\", Kind::Directory}};
    const std::string paths[] = {"X:\\a*b\\c", "X:\\CON", "\\\\s\\h\\a?",
                                 "X:\\" + std::string(258, 'a')};  // 261 in all
    for (const std::string &path : paths) {
        calls.clear();
        EXPECT_EQ(UtlDirectoryCreate(path.c_str()), 0) << path;
        EXPECT_TRUE(calls.empty()) << path;
    }
    EXPECT_EQ(UtlDirectoryCreate(nullptr), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ScriptedFileSystem, DriveExistsAsksOnlyWhatThePathNames)
{
    entries = {{"\\\\srv\\shr", Kind::Directory}};
    struct Case {
        const char *path;
        int result;
        Calls calls;
    } cases[] = {
        {nullptr, 0, {}},
        {"", 1, {}},
        {"rel\\x", 1, {}},
        {"\\rooted", 1, {}},
        {"\\\\srv\\shr", 1, {}},
        {"\\\\srv\\shr\\", 1, {}},
        {"\\\\srv\\shr\\x", 1, {"exists \\\\srv\\shr"}},
        {"\\\\srv/shr/x//y", 1, {"exists \\\\srv\\shr"}},
        {"\\\\srv/shr//x", 1, {}},
        {"\\\\srv\\other\\x", 0, {"exists \\\\srv\\other"}},
        {"X:\\no\\such", 1, {"drive 24"}},
        {"x:\\no\\such", 1, {"drive 24"}},
        {"c:", 1, {"drive 3"}},
        {"A:\\", 0, {"drive 1"}},
        {"z:x", 0, {"drive 26"}},
        {"@:\\", 1, {"drive 0"}},
        {"1:\\", 0, {}},
        {"[:\\", 0, {}},
        {"{:\\", 0, {}},
        {"\xC0:\\", 0, {}},
    };
    for (const Case &c : cases) {
        calls.clear();
        const char *shown = c.path ? c.path : "NULL";
        EXPECT_EQ(UtlDriveExists(c.path), c.result) << shown;
        EXPECT_EQ(calls, c.calls) << shown;
    }
}

TEST_F(ScriptedFileSystem, DirectoryExistsTestsSharesForAnyEntry)
{
    entries = {{"\\\\s\\h\\file", Kind::File}, {"X:\\file", Kind::File},
               {"X:\\dir", Kind::Directory}};
    struct Case {
        const char *path;
        int result;
        const char *call;
    } cases[] = {
        {"\\\\s\\h\\file", 1, "exists \\\\s\\h\\file"},
        {"\\\\s\\h\\none", 0, "exists \\\\s\\h\\none"},
        {"X:\\file", 0, "directory X:\\file"},
        {"X:\\dir", 1, "directory X:\\dir"},
        {"X:\\none", 0, "directory X:\\none"},
    };
    for (const Case &c : cases) {
        calls.clear();
        EXPECT_EQ(UtlDirectoryExists(c.path), c.result) << c.path;
        EXPECT_EQ(calls, Calls{c.call}) << c.path;
    }
}

std::vector<std::string> copies;
BOOL copied;

BOOL WINAPI ScriptedCopy(LPCSTR from, LPCSTR to, BOOL failIfExists)
{
    copies.push_back(std::string(from) + " " + to);
    EXPECT_FALSE(failIfExists) << "the copy replaces the target";
    return copied;
}

TEST(Win32CopySteps, OneCopyOfTheSystemReplacingTheTarget)
{
    const char *existing = "C:\\from.txt";
    const char *target = "C:\\to.txt";
    Replaced<decltype(systemCalls.CopyFileA)> copy{systemCalls.CopyFileA, ScriptedCopy};
    for (BOOL result : {TRUE, FALSE}) {
        copied = result;
        copies.clear();
        EXPECT_EQ(UtlFileCopy(existing, target), result ? 1 : 0);
        EXPECT_EQ(copies, (std::vector<std::string>{"C:\\from.txt C:\\to.txt"}));
    }
    copies.clear();
    EXPECT_EQ(UtlFileCopy(nullptr, target), 0);
    EXPECT_EQ(UtlFileCopy(existing, nullptr), 0);
    EXPECT_TRUE(copies.empty());
}

}  // namespace
