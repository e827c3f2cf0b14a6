// The library's default file translation mode, in which UtlFileCRC opens
// files. Set for the lifetime of the object, then restored.
#pragma once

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

}  // namespace support
