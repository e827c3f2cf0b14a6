// The name validators against the rules written out plainly: the character
// classes, the reserved device names, the split of a path into drive,
// directory, base name and extension, the length limits. A directory path
// judges the same with its separators mixed and doubled. The input's first
// byte chooses the code page: the split steps over two-byte characters, so
// a trail byte '\\', '/' or '.' separates nothing, while the character
// test and the length limits count bytes.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "morvex.h"
#include "system_settings.h"

namespace {

constexpr std::size_t kMaxPath = 260;
const char *const kReserved[] = {"CLOCK$", "CON",  "AUX",  "COM1", "COM2", "COM3", "COM4",
                                 "LPT1",   "LPT2", "LPT3", "LPT4", "NUL",  "PRN"};

bool IsNameByte(unsigned char c)
{
    if (c < 0x20)
        return false;
    return std::strchr("\"*/:<>?", c) == nullptr;
}

bool AllNameBytes(const std::string &text)
{
    for (unsigned char c : text)
        if (!IsNameByte(c))
            return false;
    return true;
}

bool BaseValid(const std::string &name)
{
    if (name.size() > kMaxPath || !AllNameBytes(name))
        return false;
    std::string upper = name;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const char *reserved : kReserved)
        if (upper == reserved)
            return false;
    return true;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The final component's base name and extension, after the drive and the
// directory part.
void Split(const std::string &path, std::string &base, std::string &ext)
{
    std::size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    for (std::size_t i = start; i < path.size(); i += fuzz::CharLength(path, i))
        if (IsSeparator(path[i]))
            start = i + 1;
    const std::string last = path.substr(start);
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < last.size(); i += fuzz::CharLength(last, i))
        if (last[i] == '.')
            dot = i;
    base = last.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : last.substr(dot);
}

bool FileValid(const std::string &path)
{
    std::string base, ext;
    Split(path, base, ext);
    return base.size() + ext.size() <= kMaxPath && BaseValid(base) &&
           (ext.empty() || AllNameBytes(ext.substr(1)));
}

// Each component's base name through the library's own file-name check, as
// the directory check nests on it.
bool DirValid(const std::string &path)
{
    if (path.size() > kMaxPath)
        return false;
    const std::string rest = path.size() >= 3 && path[1] == ':' ? path.substr(2) : path;
    std::size_t at = 0;
    while (at < rest.size()) {
        if (IsSeparator(rest[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < rest.size() && !IsSeparator(rest[end]))
            end += fuzz::CharLength(rest, end);
        std::string base, ext;
        Split(rest.substr(at, end - at), base, ext);
        if (base.size() + ext.size() + 1 > kMaxPath || !UtlFilenameValid(base.c_str()))
            return false;
        at = end;
    }
    return true;
}

// The same path with every separator that starts after the first three
// bytes turned into a run of one to three separators of either kind.
std::string Respelled(const std::string &path, const std::string &choices)
{
    std::string out;
    std::size_t pick = 0;
    for (std::size_t i = 0; i < path.size(); i += fuzz::CharLength(path, i)) {
        if (i < 3 || !IsSeparator(path[i])) {
            out += path.substr(i, fuzz::CharLength(path, i));
            continue;
        }
        const unsigned char choice = choices.empty() ? 0 : choices[pick++ % choices.size()];
        for (unsigned n = 0; n <= choice % 3; ++n)
            out += (choice >> (2 + n)) & 1 ? '/' : '\\';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::size_t settings = fuzz::ChooseCodePage(bytes, size);
    fuzz::Fields fields(bytes + settings, size - settings);
    const std::string &text = fields[0];
    fuzz::Buffer buffer(text);
    fuzz::Require(UtlBaseFilenameValid(buffer.data()) == (BaseValid(text) ? 1 : 0),
                  "base name: name bytes only, not a reserved name, at most 260", text);
    fuzz::Require(UtlFilenameValid(buffer.data()) == (FileValid(text) ? 1 : 0),
                  "file name: the final component's base name and extension", text);
    const int dir = UtlDirNameValid(buffer.data());
    fuzz::Require(dir == (DirValid(text) ? 1 : 0), "directory: every component's base name", text);
    fuzz::Require(buffer.data() == text, "the validators only read", text);

    const std::string respelled = Respelled(text, fields[1]);
    if (respelled.size() <= kMaxPath) {
        fuzz::Buffer other(respelled);
        fuzz::Require(UtlDirNameValid(other.data()) == dir,
                      "mixed and doubled separators judge like single ones", text,
                      "respelled: " + fuzz::Escaped(respelled));
    }
    return 0;
}
