// Texts that end on the last byte before a page that cannot be read, so
// that a read past a terminator faults where it happens.
#pragma once

#include <cstddef>
#include <string>

namespace support {

class PageEnd {
public:
    PageEnd();
    ~PageEnd();
    PageEnd(const PageEnd &) = delete;
    PageEnd &operator=(const PageEnd &) = delete;

    // `text` and its terminator, the terminator in the last readable byte.
    char *Place(const std::string &text);

private:
    char *pages_;
    std::size_t pageSize_;
};

}  // namespace support
