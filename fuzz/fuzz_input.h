// What every fuzz target shares: the fuzzer's bytes read as fields, texts
// held in heap blocks of exactly their size (so AddressSanitizer reports a
// read one byte past a terminator), and a failure that names the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The bytes split at each NUL: field i is the text between the i-th and the
// (i+1)-th NUL. Fields past the end are empty, so any input is usable.
class Fields {
public:
    Fields(const std::uint8_t *data, std::size_t size);
    const std::string &operator[](std::size_t index) const;

private:
    std::vector<std::string> fields_;
    std::string empty_;
};

// A writable NUL-terminated copy of a text in a block of exactly
// text.size() + 1 bytes, or of `capacity` bytes when that is larger.
class Buffer {
public:
    explicit Buffer(const std::string &text, std::size_t capacity = 0);
    ~Buffer();
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    char *data() { return data_; }
    std::size_t size() const { return size_; }

private:
    char *data_;
    std::size_t size_;
};

// Stops the run with a message naming the property and the input fields.
[[noreturn]] void Fail(const char *property, const std::string &input, const std::string &more = std::string());

// Fail unless the property holds (a message that costs to build: test first,
// then Fail).
void Require(bool holds, const char *property, const std::string &input,
             const std::string &more = std::string());

// The bytes of a text, non-printing ones written as \xHH.
std::string Escaped(const std::string &text);

}  // namespace fuzz
