// Descriptor 0 closed for the lifetime of the object, then restored: the
// next file a call opens gets descriptor 0, which is as valid as any other.
#pragma once

namespace support {

class StandardInputClosed {
public:
    StandardInputClosed();
    ~StandardInputClosed();
    StandardInputClosed(const StandardInputClosed &) = delete;
    StandardInputClosed &operator=(const StandardInputClosed &) = delete;

private:
    int saved_;
};

// The descriptor the next file opened would get.
int FirstFreeDescriptor();

}  // namespace support
