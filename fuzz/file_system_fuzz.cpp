// The file-system exports on any paths, each input in a fresh directory of
// its own that holds a file f (its content from the input), a directory d
// and a file d/g. After each call the whole directory is compared with what
// it held before: a 1 from UtlDirectoryCreate means every component of the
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
#include <map>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "morvex.h"
#include "names/path_forms.h"
#include "system_settings.h"

namespace {

constexpr std::size_t kMostCalls = 6;
const std::string kFixedText = "line\r\nend\x1Atail";

std::string sandbox;  // made once; each input gets sandbox/box/work
std::string box;
std::string work;
int startDirectory;  // the fuzzer's own paths are relative to it

struct Entry {
    bool directory;
    std::string content;

    bool operator==(const Entry &) const = default;
};
// Every entry below box, by its name relative to box.
using Tree = std::map<std::string, Entry>;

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
    FILE *file = std::fopen(path.c_str(), "wb");
    fuzz::Require(file != nullptr, "the fixture can be written", path);
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

void Walk(const std::string &relative, Tree &tree)
{
    DIR *directory = opendir((box + relative).c_str());
    if (directory == nullptr)
        return;
    while (const dirent *entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative + "/" + name;
        struct stat status;
        if (lstat((box + path).c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            tree[path] = Entry{true, std::string()};
            Walk(path, tree);
        } else {
            tree[path] = Entry{false, ReadAll(box + path)};
        }
    }
    closedir(directory);
}

Tree Snapshot()
{
    Tree tree;
    Walk("", tree);
    return tree;
}

int OpenDescriptors()
{
    int count = 0;
    DIR *directory = opendir("/proc/self/fd");
    fuzz::Require(directory != nullptr, "/proc/self/fd can be read", "");
    while (readdir(directory) != nullptr)
        ++count;
    closedir(directory);
    return count;
}

int RemoveOne(const char *path, const struct stat *, int, FTW *)
{
    return remove(path);
}

void FreshBox(const std::string &content)
{
    nftw(box.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    fuzz::Require(mkdir(box.c_str(), 0777) == 0 && mkdir(work.c_str(), 0777) == 0 &&
                      mkdir((work + "/d").c_str(), 0777) == 0 && chdir(work.c_str()) == 0,
                  "the fresh directory can be made", box);
    WriteAll(work + "/f", content);
    WriteAll(work + "/d/g", kFixedText);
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
        fuzz::Require(now != after.end(), "nothing goes away", input, "gone: " + fuzz::Escaped(name));
        fuzz::Require(now->second == entry || (name == file && !entry.directory && !now->second.directory),
                      "nothing changes but what the call names", input,
                      "changed: " + fuzz::Escaped(name));
    }
    for (const auto &[name, entry] : after) {
        if (before.count(name) != 0)
            continue;
        bool named = name == file && !entry.directory;
        for (const std::string &directory : directories)
            named = named || (name == directory && entry.directory);
        fuzz::Require(named, "nothing appears that the path does not name", input,
                      "new: " + fuzz::Escaped(name));
    }
}

void CreateDirectories(const std::string &path, Tree &tree)
{
    std::string given;
    std::vector<std::string> names;
    if (!Confined(path, given))
        return;
    Prefixes(path, names);
    const Tree before = tree;
    fuzz::Buffer buffer(given), check(given);
    const int created = UtlDirectoryCreate(buffer.data());
    const bool valid = UtlDirNameValid(check.data()) == 1;
    fuzz::Require(created == 0 || created == 1, "the result is a truth value", path);
    fuzz::Require(valid || created == 0, "an invalid name gives 0", path);
    if (created == 1) {
        for (const std::string &name : names) {
            struct stat status;
            fuzz::Require(stat((box + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode),
                          "a 1 means every component is a directory", path,
                          "not one: " + fuzz::Escaped(name));
        }
    }
    // A call that fails part-way keeps the directories it made; they can
    // only be prefixes of the path.
    if (!valid || NamesNothingHere(given))
        names.clear();
    tree = Snapshot();
    RequireOnlyChanges(before, tree, names, "", path);
}

void TestDirectory(const std::string &path, Tree &tree)
{
    std::string given;
    if (!Confined(path, given))
        return;
    const Tree before = tree;
    fuzz::Buffer buffer(given);
    const int exists = UtlDirectoryExists(buffer.data());
    struct stat status;
    const bool directory = !NamesNothingHere(given) && stat(PosixForm(given).c_str(), &status) == 0 &&
                           S_ISDIR(status.st_mode);
    fuzz::Require(exists == (directory ? 1 : 0), "the directory test is the system's", path);
    tree = Snapshot();
    RequireOnlyChanges(before, tree, {}, "", path);
}

void TestDrive(const std::string &path, Tree &tree)
{
    std::string given;
    if (!Confined(path, given))
        return;
    const Tree before = tree;
    fuzz::Buffer buffer(given);
    const int exists = UtlDriveExists(buffer.data());
    if (given.size() >= 2 && given[1] == ':')
        fuzz::Require(exists == (given[0] == '@' ? 1 : 0),
                      "of the drives only number 0, the current one, is there", path);
    else
        fuzz::Require(exists == (TakenForUncForm(given) ? 0 : 1),
                      "no share is there; a path without a drive names none to test", path);
    tree = Snapshot();
    RequireOnlyChanges(before, tree, {}, "", path);
}

void Copy(const std::string &from, const std::string &to, Tree &tree)
{
    std::string givenFrom, givenTo;
    std::vector<std::string> names;
    if (!Confined(from, givenFrom) || !Confined(to, givenTo))
        return;
    const std::string destination = Prefixes(to, names) && !names.empty() ? names.back() : "";
    const Tree before = tree;
    const std::string content = ReadAll(PosixForm(givenFrom));
    fuzz::Buffer source(givenFrom), target(givenTo);
    const int copied = UtlFileCopy(source.data(), target.data());
    const std::string input = from + " -> " + to;
    fuzz::Require(copied == 0 || copied == 1, "the result is a truth value", input);
    tree = Snapshot();
    const Tree &after = tree;
    if (copied == 1) {
        const auto made = after.find(destination);
        fuzz::Require(made != after.end() && !made->second.directory && made->second.content == content,
                      "a copy that gives 1 gives the source's content", input);
        RequireOnlyChanges(before, after, {}, destination, input);
    } else {
        RequireOnlyChanges(before, after, {}, "", input);
    }
}

void Checksum(const std::string &path, bool binary, Tree &tree)
{
    std::string given;
    if (!Confined(path, given))
        return;
    const Tree before = tree;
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
    tree = Snapshot();
    RequireOnlyChanges(before, tree, {}, "", path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr ? temporary : "/tmp") + "/morvex-fs-fuzz-XXXXXX";
    fuzz::Require(mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made", pattern);
    sandbox = pattern;
    startDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fuzz::Require(startDirectory >= 0, "the start directory can be opened", pattern);
    box = sandbox + "/box";
    work = box + "/work";
    std::atexit([] {
        (void)chdir("/");
        nftw(sandbox.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::size_t settings = fuzz::ChooseCodePage(bytes, size);
    fuzz::Fields fields(bytes + settings, size - settings);
    FreshBox(fields[0]);
    const int descriptors = OpenDescriptors();
    UtlSetDefaultFileMode(UTL_O_TEXT);
    bool binary = false;
    Tree tree = Snapshot();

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
    fuzz::Require(OpenDescriptors() == descriptors, "no descriptor is left open",
                  std::string(reinterpret_cast<const char *>(bytes), size));
    fuzz::Require(fchdir(startDirectory) == 0, "the start directory is there again", "");
    return 0;
}
