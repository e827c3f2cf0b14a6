// Tells the file-system program whether a call may have changed anything in
// its directory, so that it reads the whole tree back only when the kernel
// saw something written, made, renamed or removed there. Reads are not
// watched: the program reads files itself between calls.
#pragma once

#include <string>

namespace fuzz {

class ChangeWatch {
public:
    ChangeWatch();
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    // Watches a directory (its entries and what is written to them) or a
    // file (what is written to it through any of its names).
    void Add(const std::string &path);

    // Whether anything changed since the last question; always true where
    // the kernel offers no watch, so that the caller reads the tree back.
    bool Changed();

private:
    int descriptor_;
};

}  // namespace fuzz
