/*
 * Gives a test a directory of its own and small helpers to fill and inspect it. The constructor
 * tries names made of the process id and a shared counter until it creates one, then tidies the
 * spelling; the destructor removes the tree. An empty path_ means that creation failed.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace support {
namespace {

#ifdef _WIN32
const char kSeparator = '\\';
int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }
#else
const char kSeparator = '/';
int ProcessId() { return static_cast<int>(getpid()); }
#endif

std::atomic<int> counter{0};

}  // namespace

TempDir::TempDir()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = ".";
    for (;;) {
        std::filesystem::path candidate =
            base / ("morvex-test-" + std::to_string(ProcessId()) + "-" +
                    std::to_string(counter.fetch_add(1)));
        // False without an error means that the name was already taken, so the next number is
        // tried; an error ends the loop with path_ still empty.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate.string();
            break;
        }
        if (error)
            break;
    }
    while (path_.size() > 1 && (path_.back() == '/' || path_.back() == '\\'))
        path_.pop_back();
#ifdef _WIN32
    for (char &c : path_)
        if (c == '/')
            c = '\\';
#endif
}

TempDir::~TempDir()
{
    if (path_.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string TempDir::operator/(const std::string &name) const
{
    return path_ + kSeparator + name;
}

bool WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out a write error still held back by the buffer; a failed open shows
    // here too.
    return static_cast<bool>(out.flush());
}

std::vector<std::string> Names(const std::string &directory)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // The iterator's order is unspecified, so sorting lets a test compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Backslashed(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

}  // namespace support
