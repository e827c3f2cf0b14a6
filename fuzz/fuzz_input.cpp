/*
 * Splits raw input into strings that Fields owns, copies a string into a heap block that Buffer
 * frees, and reports broken properties. Require passes a failure to Fail, which prints the input
 * through Escaped and aborts.
 */
#include "fuzz_input.h"

#include "system_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

Fields::Fields(const std::uint8_t *data, std::size_t size)
{
    std::string field;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            fields_.push_back(field);
            field.clear();
        } else {
            field += static_cast<char>(data[i]);
        }
    }
    // The last field has no closing NUL, so empty input still gives one empty field.
    fields_.push_back(field);
}

const std::string &Fields::operator[](std::size_t index) const
{
    return index < fields_.size() ? fields_[index] : empty_;
}

Buffer::Buffer(const std::string &text, std::size_t capacity)
    : size_(capacity > text.size() + 1 ? capacity : text.size() + 1)
{
    data_ = static_cast<char *>(std::malloc(size_));
    // The zero fill supplies the terminator, since the copy below moves only text.size() bytes.
    std::memset(data_, 0, size_);
    std::memcpy(data_, text.data(), text.size());
}

Buffer::~Buffer()
{
    std::free(data_);
}

std::string Escaped(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        // A backslash is escaped too, so a literal \x41 in the input can't be mistaken for an
        // escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Four characters and the terminator: byte 10 becomes \x0A.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void Require(bool holds, const char *property, const std::string &input,
             const std::string &more)
{
    if (!holds)
        Fail(property, input, more);
}

void Fail(const char *property, const std::string &input, const std::string &more)
{
    std::fprintf(stderr, "property broken: %s\n  input: \"%s\"\n  code page: %s\n", property,
                 Escaped(input).c_str(), CodePageName());
    if (!more.empty())
        std::fprintf(stderr, "  %s\n", more.c_str());
    std::abort();
}

}  // namespace fuzz
