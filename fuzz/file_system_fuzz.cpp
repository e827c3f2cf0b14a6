// The file-system exports on any paths, each input in a directory that holds
// a file f (its content from the input), a directory d and a file d/g, put
// back after any input that changed it (built anew where that cannot be
// done). After each call that the kernel saw change anything there, the
// whole directory is compared with what it held before: a 1 from UtlDirectoryCreate means every component of the
// path is a directory; nothing appears that the path does not name, nothing
// goes away, no file changes but a copy's destination; a copy that gives 1
// gives the source's content, one that gives 0 leaves the destination as it
// was; the directory test and the checksum agree with what the system says
// of the path; and the input leaves no descriptor open.
//
// The paths stay inside the directory: a rooted path is taken below it (its
// absolute name put in front), a relative one that would climb out of it is
// not tried. Only a path that the library itself takes for the UNC form goes
// to the library as it is, since the platform refuses every such path.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "change_watch.h"
#include "fuzz_input.h"
#include "morvex.h"
#include "names/path_forms.h"
#include "scratch_volume.h"
#include "system_settings.h"

namespace {

constexpr std::size_t kMostCalls = 6;
const std::string kFixedText = "line\r\nend\x1Atail";

std::string sandbox;  // made once; the inputs work in sandbox/box/work
std::string box;
std::string work;
int startDirectory;  // the fuzzer's own paths are relative to it
fuzz::ChangeWatch *watch;

struct Entry {
    bool directory;
    std::string content;
    // Which file it is and the watch on it, for the refresh and the reset:
    // the properties compare kind and content.
    ino_t inode;
    mode_t mode;
    int watch = fuzz::ChangeWatch::kUnknown;

    bool operator==(const Entry &other) const
    {
        return directory == other.directory && content == other.content;
    }
};
// Every entry below box, by its name relative to box.
using Tree = std::map<std::string, Entry>;

std::string ReadAll(int directory, const char *path)
{
    std::string content;
    const int file = openat(directory, path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return content;
    char block[4096];
    ssize_t count;
    while ((count = read(file, block, sizeof block)) > 0)
        content.append(block, static_cast<std::size_t>(count));
    close(file);
    return content;
}

std::string ReadAll(const std::string &path)
{
    std::string content;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return content;
    char block[4096];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        content.append(block, count);
    std::fclose(file);
    return content;
}

void WriteAll(const std::string &path, const std::string &content)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    fuzz::Require(file >= 0 && write(file, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                      close(file) == 0,
                  "the fixture can be written", path);
}

// Calls visit(name) for each entry of an open directory but "." and "..",
// read in blocks of its own (no heap block of a directory stream's size);
// false where the directory could not be read to its end.
template <typename Visit>
bool ForEachEntry(int directory, Visit visit)
{
    alignas(dirent64) char entries[4096];
    ssize_t size;
    while ((size = getdents64(directory, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < size;) {
            const dirent64 *entry = reinterpret_cast<const dirent64 *>(entries + at);
            at += entry->d_reclen;
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                visit(entry->d_name);
        }
    }
    return size == 0;
}

void Walk(int directory, const std::string &relative, Tree &tree);

// Puts an entry of an open directory in the tree, a directory with all it
// holds, each still to be watched.
void Take(int directory, const char *name, const std::string &path, const struct stat &status, Tree &tree)
{
    if (S_ISDIR(status.st_mode)) {
        tree[path] = Entry{true, std::string(), status.st_ino, status.st_mode};
        const int below = openat(directory, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (below >= 0) {
            Walk(below, path, tree);
            close(below);
        }
    } else {
        tree[path] = Entry{false, ReadAll(directory, name), status.st_ino, status.st_mode};
    }
}

void Walk(int directory, const std::string &relative, Tree &tree)
{
    ForEachEntry(directory, [&](const char *name) {
        struct stat status;
        if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            Take(directory, name, relative + "/" + name, status, tree);
    });
}

Tree Snapshot()
{
    Tree tree;
    const int directory = open(box.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        Walk(directory, "", tree);
        close(directory);
    }
    return tree;
}

// Read with getdents64 into a block of its own: a directory stream would
// take a heap block twice an input.
int OpenDescriptors()
{
    const int directory = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fuzz::Require(directory >= 0, "/proc/self/fd can be read", "");
    int count = 0;
    fuzz::Require(ForEachEntry(directory, [&](const char *) { ++count; }), "/proc/self/fd can be read", "");
    close(directory);
    return count;
}

int RemoveOne(const char *path, const struct stat *, int, FTW *)
{
    return remove(path);
}

// The fixture: each entry by its name below box, and which file the last
// build made for it. Kept off the heap, so that an input frees what it takes
// and libFuzzer sees no leak to look for.
struct FixtureEntry {
    const char *name;
    bool directory;
    ino_t inode;
    mode_t mode;
    int watch;
};
FixtureEntry fixture[] = {{"/work", true, 0, 0, 0},
                          {"/work/d", true, 0, 0, 0},
                          {"/work/d/g", false, 0, 0, 0},
                          {"/work/f", false, 0, 0, 0}};
int boxWatch;
bool built = false;
bool intact = false;  // no call of this input has changed anything yet

void BuildFixture()
{
    nftw(box.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    fuzz::Require(mkdir(box.c_str(), 0777) == 0 && mkdir(work.c_str(), 0777) == 0 &&
                      mkdir((work + "/d").c_str(), 0777) == 0,
                  "the fresh directory can be made", box);
    WriteAll(work + "/f", std::string());
    WriteAll(work + "/d/g", kFixedText);
    boxWatch = watch->Add(box);
    for (FixtureEntry &entry : fixture) {
        struct stat status;
        fuzz::Require(lstat((box + entry.name).c_str(), &status) == 0, "the fixture is there", entry.name);
        entry.inode = status.st_ino;
        entry.mode = status.st_mode;
        entry.watch = watch->Add(box + entry.name);
    }
    built = true;
}

// Gives the input the fixture with f holding its content, the working
// directory in it, and the tree that the first call is measured against.
Tree ResetFixture(const std::string &content)
{
    if (!built)
        BuildFixture();
    WriteAll(work + "/f", content);
    fuzz::Require(chdir(work.c_str()) == 0, "the fresh directory can be entered", work);
    watch->Changed();
    intact = true;
    Tree tree;
    for (const FixtureEntry &entry : fixture)
        tree[entry.name] = Entry{entry.directory, std::string(), entry.inode, entry.mode, entry.watch};
    tree["/work/d/g"].content = kFixedText;
    tree["/work/f"].content = content;
    return tree;
}

// Takes a changed tree back to the fixture where that is removing what the
// calls made and writing g's text again, the fixture's own entries still the
// same files of the same kind and mode; else the next input gets a new build.
// Names run longest first below each directory, so a directory is empty when
// its turn comes.
void PutBack(const Tree &now)
{
    const auto inFixture = [](const std::string &name) {
        for (const FixtureEntry &entry : fixture)
            if (name == entry.name)
                return true;
        return false;
    };
    for (auto entry = now.rbegin(); entry != now.rend(); ++entry) {
        const std::string path = box + entry->first;
        if (!inFixture(entry->first) &&
            (entry->second.directory ? rmdir(path.c_str()) : unlink(path.c_str())) != 0)
            built = false;
    }
    for (const FixtureEntry &entry : fixture) {
        const auto was = now.find(entry.name);
        if (was == now.end() || was->second.directory != entry.directory || was->second.inode != entry.inode ||
            was->second.mode != entry.mode)
            built = false;
    }
    if (built && now.at("/work/d/g").content != kFixedText)
        WriteAll(work + "/d/g", kFixedText);
}

void EraseBelow(const std::string &directory, Tree &tree)
{
    const std::string prefix = directory + "/";
    auto entry = tree.lower_bound(prefix);
    while (entry != tree.end() && entry->first.compare(0, prefix.size(), prefix) == 0)
        entry = tree.erase(entry);
}

// Reads one directory of the tree again: its entries as they are now, a new
// directory among them walked whole (it was made before it could be
// watched), an entry it held before (the same file) left to its own watch.
bool Relist(const std::string &relative, Tree &tree)
{
    const int directory = open((box + relative).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (directory < 0)
        return false;
    std::vector<std::string> seen;
    const bool read = ForEachEntry(directory, [&](const char *name) {
        struct stat status;
        if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        const std::string path = relative + "/" + name;
        seen.push_back(path);
        const auto was = tree.find(path);
        const bool same = was != tree.end() && was->second.inode == status.st_ino &&
                          was->second.directory == S_ISDIR(status.st_mode);
        if (same) {
            was->second.mode = status.st_mode;
            return;
        }
        EraseBelow(path, tree);
        Take(directory, name, path, status, tree);
    });
    close(directory);
    const std::string prefix = relative + "/";
    for (auto entry = tree.lower_bound(prefix);
         entry != tree.end() && entry->first.compare(0, prefix.size(), prefix) == 0;) {
        const bool child = entry->first.find('/', prefix.size()) == std::string::npos;
        if (child && std::find(seen.begin(), seen.end(), entry->first) == seen.end()) {
            EraseBelow(entry->first, tree);
            entry = tree.erase(entry);
        } else {
            ++entry;
        }
    }
    return read;
}

bool Reread(const std::string &relative, Tree &tree)
{
    struct stat status;
    Entry &entry = tree.at(relative);
    if (lstat((box + relative).c_str(), &status) != 0 || S_ISDIR(status.st_mode) || status.st_ino != entry.inode)
        return false;
    entry.content = ReadAll(box + relative);
    entry.mode = status.st_mode;
    return true;
}

// The tree after a call, and whether it may differ from the one before (then
// kept in before): unchanged unless the kernel saw a change, then each
// watched entry that saw one read again (parents first, so an entry already
// gone with its directory is passed over), and every entry that appeared
// watched from then on. Where the watch cannot say where, the whole tree.
bool Refresh(Tree &tree, Tree &before)
{
    std::vector<int> where;
    if (!watch->Changed(&where))
        return false;
    intact = false;
    before = tree;
    std::set<std::string> changed;
    bool whole = false;
    for (const int number : where) {
        whole = whole || number == fuzz::ChangeWatch::kUnknown;
        if (number == boxWatch)
            changed.insert("");
        for (const auto &[name, entry] : tree)
            if (entry.watch == number)
                changed.insert(name);
    }
    for (const std::string &name : changed) {
        if (whole)
            break;
        const auto entry = tree.find(name);
        if (name.empty() || (entry != tree.end() && entry->second.directory))
            whole = !Relist(name, tree);
        else if (entry != tree.end())
            whole = !Reread(name, tree);
    }
    if (whole)
        tree = Snapshot();
    for (auto &[name, entry] : tree)
        if (entry.watch == fuzz::ChangeWatch::kUnknown)
            entry.watch = watch->Add(box + name);
    return true;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// What a path names below box, as the system reads it (either separator,
// "." and ".." taken lexically, relative to work): the name of each of its
// prefixes, or nothing when one would leave box.
bool Prefixes(const std::string &path, std::vector<std::string> &names)
{
    std::vector<std::string> at = {"work"};
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (at.empty())
                return false;
            at.pop_back();
        } else {
            at.push_back(component);
        }
        std::string name;
        for (const std::string &part : at)
            name += "/" + part;
        names.push_back(name);
    }
    return true;
}

bool TakenForUncForm(const std::string &path)
{
    fuzz::Buffer buffer(path);
    return IsUncPath(buffer.data()) == 1;
}

// The path the library is given: the input's, kept below box.
bool Confined(const std::string &path, std::string &given)
{
    std::vector<std::string> names;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\' && TakenForUncForm(path)) {
        given = path;
        return true;
    }
    if (!Prefixes(path, names))
        return false;
    given = !path.empty() && IsSeparator(path[0]) ? work + path : path;
    return true;
}

std::string PosixForm(const std::string &path)
{
    std::string posix = path;
    for (char &c : posix)
        if (c == '\\')
            c = '/';
    return posix;
}

// The library's own rules for a path that no system service accepts on
// Linux: one with a drive designator, and one that starts with two '\'.
bool NamesNothingHere(const std::string &given)
{
    return (given.size() >= 2 && given[1] == ':') ||
           (given.size() >= 2 && given[0] == '\\' && given[1] == '\\');
}

unsigned short Crc16Arc(const std::string &bytes)
{
    unsigned int crc = 0;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return static_cast<unsigned short>(crc);
}

// The bytes that a text-mode read delivers: CR LF as LF, the first Ctrl-Z
// ends the data.
std::string TextModeBytes(const std::string &bytes)
{
    std::string delivered;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            delivered += bytes[i];
    return delivered;
}

// Everything that changed from before to after is a directory named by one
// of the allowed names (a prefix of the path), or the file named by the
// allowed file; nothing else appears, goes or changes.
void RequireOnlyChanges(const Tree &before, const Tree &after, const std::vector<std::string> &directories,
                        const std::string &file, const std::string &input)
{
    for (const auto &[name, entry] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            fuzz::Fail("nothing goes away", input, "gone: " + fuzz::Escaped(name));
        if (!(now->second == entry || (name == file && !entry.directory && !now->second.directory)))
            fuzz::Fail("nothing changes but what the call names", input, "changed: " + fuzz::Escaped(name));
    }
    for (const auto &[name, entry] : after) {
        if (before.count(name) != 0)
            continue;
        bool named = name == file && !entry.directory;
        for (const std::string &directory : directories)
            named = named || (name == directory && entry.directory);
        if (!named)
            fuzz::Fail("nothing appears that the path does not name", input, "new: " + fuzz::Escaped(name));
    }
}

void CreateDirectories(const std::string &path, Tree &tree)
{
    std::string given;
    std::vector<std::string> names;
    if (!Confined(path, given))
        return;
    Prefixes(path, names);
    fuzz::Buffer buffer(given), check(given);
    const int created = UtlDirectoryCreate(buffer.data());
    const bool valid = UtlDirNameValid(check.data()) == 1;
    fuzz::Require(created == 0 || created == 1, "the result is a truth value", path);
    fuzz::Require(valid || created == 0, "an invalid name gives 0", path);
    if (created == 1) {
        for (const std::string &name : names) {
            struct stat status;
            if (stat((box + name).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
                fuzz::Fail("a 1 means every component is a directory", path, "not one: " + fuzz::Escaped(name));
        }
    }
    // A call that fails part-way keeps the directories it made; they can
    // only be prefixes of the path.
    if (!valid || NamesNothingHere(given))
        names.clear();
    Tree before;
    if (Refresh(tree, before))
        RequireOnlyChanges(before, tree, names, "", path);
}

void TestDirectory(const std::string &path, Tree &tree)
{
    std::string given;
    if (!Confined(path, given))
        return;
    fuzz::Buffer buffer(given);
    const int exists = UtlDirectoryExists(buffer.data());
    struct stat status;
    const bool directory = !NamesNothingHere(given) && stat(PosixForm(given).c_str(), &status) == 0 &&
                           S_ISDIR(status.st_mode);
    fuzz::Require(exists == (directory ? 1 : 0), "the directory test is the system's", path);
    Tree before;
    if (Refresh(tree, before))
        RequireOnlyChanges(before, tree, {}, "", path);
}

void TestDrive(const std::string &path, Tree &tree)
{
    std::string given;
    if (!Confined(path, given))
        return;
    fuzz::Buffer buffer(given);
    const int exists = UtlDriveExists(buffer.data());
    if (given.size() >= 2 && given[1] == ':')
        fuzz::Require(exists == (given[0] == '@' ? 1 : 0),
                      "of the drives only number 0, the current one, is there", path);
    else
        fuzz::Require(exists == (TakenForUncForm(given) ? 0 : 1),
                      "no share is there; a path without a drive names none to test", path);
    Tree before;
    if (Refresh(tree, before))
        RequireOnlyChanges(before, tree, {}, "", path);
}

void Copy(const std::string &from, const std::string &to, Tree &tree)
{
    std::string givenFrom, givenTo;
    std::vector<std::string> names;
    if (!Confined(from, givenFrom) || !Confined(to, givenTo))
        return;
    const std::string destination = Prefixes(to, names) && !names.empty() ? names.back() : "";
    const std::string content = ReadAll(PosixForm(givenFrom));
    fuzz::Buffer source(givenFrom), target(givenTo);
    const int copied = UtlFileCopy(source.data(), target.data());
    const std::string input = from + " -> " + to;
    fuzz::Require(copied == 0 || copied == 1, "the result is a truth value", input);
    Tree before;
    const bool changed = Refresh(tree, before);
    if (copied == 1) {
        const auto made = tree.find(destination);
        fuzz::Require(made != tree.end() && !made->second.directory && made->second.content == content,
                      "a copy that gives 1 gives the source's content", input);
    }
    if (changed)
        RequireOnlyChanges(before, tree, {}, copied == 1 ? destination : "", input);
}

void Checksum(const std::string &path, bool binary, Tree &tree)
{
    std::string given;
    if (!Confined(path, given))
        return;
    unsigned short crc = 0x5EED;
    fuzz::Buffer buffer(given);
    const int read = UtlFileCRC(buffer.data(), &crc);
    struct stat status;
    const bool file = !NamesNothingHere(given) && stat(PosixForm(given).c_str(), &status) == 0 &&
                      S_ISREG(status.st_mode);
    fuzz::Require(read == (file ? 1 : 0), "a checksum exactly for a regular file", path);
    if (read == 1) {
        const std::string content = ReadAll(PosixForm(given));
        fuzz::Require(crc == Crc16Arc(binary ? content : TextModeBytes(content)),
                      "the checksum is the CRC-16/ARC of the bytes the mode delivers", path,
                      binary ? "binary mode" : "text mode");
    } else {
        fuzz::Require(crc == 0x5EED, "a file that does not open leaves the checksum alone", path);
    }
    Tree before;
    if (Refresh(tree, before))
        RequireOnlyChanges(before, tree, {}, "", path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sandbox = fuzz::MakeScratchDirectory();
    startDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fuzz::Require(startDirectory >= 0, "the start directory can be opened", sandbox);
    box = sandbox + "/box";
    work = box + "/work";
    watch = new fuzz::ChangeWatch;
    std::atexit([] {
        (void)chdir("/");
        fuzz::RemoveScratchDirectory(sandbox);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::size_t settings = fuzz::ChooseCodePage(bytes, size);
    fuzz::Fields fields(bytes + settings, size - settings);
    Tree tree = ResetFixture(fields[0]);
    const int descriptors = OpenDescriptors();
    UtlSetDefaultFileMode(UTL_O_TEXT);
    bool binary = false;

    std::size_t field = 1;
    for (std::size_t call = 0; call < kMostCalls && !fields[field].empty(); ++call) {
        const std::string &operation = fields[field++];
        const std::string path = operation.substr(1);
        switch (static_cast<unsigned char>(operation[0]) % 6) {
        case 0:
            CreateDirectories(path, tree);
            break;
        case 1:
            TestDirectory(path, tree);
            break;
        case 2:
            TestDrive(path, tree);
            break;
        case 3:
            Copy(path, fields[field++], tree);
            break;
        case 4:
            Checksum(path, binary, tree);
            break;
        default: {
            const bool toBinary = (static_cast<unsigned char>(operation[0]) & 0x80) != 0;
            const int previous = UtlSetDefaultFileMode(toBinary ? UTL_O_BINARY : UTL_O_TEXT);
            fuzz::Require(previous == (binary ? UTL_O_BINARY : UTL_O_TEXT),
                          "the file mode call gives the mode before it", operation);
            binary = toBinary;
        }
        }
    }
    if (!intact)
        PutBack(tree);
    if (OpenDescriptors() != descriptors)
        fuzz::Fail("no descriptor is left open", std::string(reinterpret_cast<const char *>(bytes), size));
    fuzz::Require(fchdir(startDirectory) == 0, "the start directory is there again", "");
    return 0;
}
