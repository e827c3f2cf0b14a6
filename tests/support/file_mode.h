// The library's default file translation mode, in which UtlFileCRC opens
// files. Set for the lifetime of the object, then restored.
#pragma once

#include <string>

namespace support {

constexpr int kTextMode = 0x4000;
constexpr int kBinaryMode = 0x8000;

class DefaultFileMode {
public:
    explicit DefaultFileMode(int mode);
    ~DefaultFileMode();
    DefaultFileMode(const DefaultFileMode &) = delete;
    DefaultFileMode &operator=(const DefaultFileMode &) = delete;

private:
    int previous_;
};

// What text mode makes of a file: CR LF becomes LF, the first Ctrl-Z ends it.
std::string Translated(const std::string &bytes);

}  // namespace support
