// A caller's buffer with guard bytes on both sides. The guards hold one byte
// value throughout (NUL or not, so an over-read finds a terminator there or
// none); under AddressSanitizer they are poisoned as well, so that any read
// or write of them is reported where it happens.
#pragma once

#include <cstddef>
#include <string>

namespace support {

class GuardedBuffer {
public:
    // `capacity` bytes holding `content` (cut to the capacity) and then NULs.
    GuardedBuffer(const std::string &content, std::size_t capacity, unsigned char guard);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer &) = delete;
    GuardedBuffer &operator=(const GuardedBuffer &) = delete;

    char *data() { return data_; }
    std::size_t capacity() const { return capacity_; }
    // The text at the start of the buffer, up to its first NUL or the end of
    // the buffer.
    std::string Text() const;
    // True while no guard byte has changed.
    bool GuardsIntact();

    static constexpr std::size_t kGuardSize = 64;

private:
    unsigned char *block_;
    char *data_;
    std::size_t capacity_;
    std::size_t blockSize_;
    unsigned char guard_;
};

}  // namespace support
