/*
 * Lays out one heap block as front guard, data and back guard, all filled from the guard byte
 * before the data is cleared and written. Tampering shows up as a changed guard byte or, under
 * AddressSanitizer, as a report at the access itself.
 */
#include "support/guarded_buffer.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace support {

namespace {

constexpr std::size_t kAlign = 8;  // the sanitizer's granule

void Poison(const void *address, std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}

void Unpoison(const void *address, std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}

}  // namespace

GuardedBuffer::GuardedBuffer(const std::string &content, std::size_t capacity, unsigned char guard)
    : capacity_(capacity), guard_(guard)
{
    // The data ends on a granule boundary, so that the poisoning of the
    // guard behind it starts at the first byte past the buffer.
    const std::size_t lead = kGuardSize + (kAlign - capacity % kAlign) % kAlign;
    // A capacity of 13 gets a lead of 64 + 3 = 67, so the data ends at offset 80, a multiple of 8.
    blockSize_ = lead + capacity + kGuardSize;
    block_ = static_cast<unsigned char *>(std::malloc(blockSize_));
    std::memset(block_, guard, blockSize_);
    data_ = reinterpret_cast<char *>(block_ + lead);
    std::memset(data_, 0, capacity);
    // Content that fills the capacity leaves no NUL inside the buffer.
    std::memcpy(data_, content.data(), content.size() < capacity ? content.size() : capacity);
    Poison(block_, lead);
    Poison(data_ + capacity, kGuardSize);
}

GuardedBuffer::~GuardedBuffer()
{
    // The guards must be opened before the block goes back to the heap.
    Unpoison(block_, blockSize_);
    std::free(block_);
}

std::string GuardedBuffer::Text() const
{
    std::size_t n = 0;
    // The capacity is tested first, so an unterminated buffer is not read into its guard.
    while (n < capacity_ && data_[n] != '\0')
        ++n;
    return std::string(data_, n);
}

bool GuardedBuffer::GuardsIntact()
{
    // Reading poisoned guards would itself be reported, so they are opened for the comparison and
    // closed again afterwards.
    Unpoison(block_, blockSize_);
    bool intact = true;
    for (unsigned char *p = block_; p < reinterpret_cast<unsigned char *>(data_); ++p)
        intact = intact && *p == guard_;
    for (std::size_t i = 0; i < kGuardSize; ++i)
        intact = intact && static_cast<unsigned char>(data_[capacity_ + i]) == guard_;
    Poison(block_, reinterpret_cast<unsigned char *>(data_) - block_);
    Poison(data_ + capacity_, kGuardSize);
    return intact;
}

}  // namespace support
