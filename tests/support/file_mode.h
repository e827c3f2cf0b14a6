// The process's default file translation mode, which files opened without a
// mode flag follow: the Windows runtime's own default there, the library's
// on Linux. Set for the lifetime of the object, then restored.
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
