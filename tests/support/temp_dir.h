// A fresh, empty directory for one test, removed with everything in it when
// the object goes. path() is in the platform's own form (with '\' on
// Windows), without a trailing separator.
#pragma once

#include <string>
#include <vector>

namespace support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // path() joined with a relative name, using the platform's separator.
    std::string operator/(const std::string &name) const;

private:
    std::string path_;
};

// Writes bytes to a file, replacing it; false when that fails.
bool WriteFile(const std::string &path, const std::string &bytes);
// The names in a directory, sorted.
std::vector<std::string> Names(const std::string &directory);
// The file's bytes, or an empty text when it cannot be read.
std::string ReadFile(const std::string &path);
// The path with every '/' of the platform's form written as '\', as a
// caller of the library may spell it on either build.
std::string Backslashed(std::string path);

}  // namespace support
