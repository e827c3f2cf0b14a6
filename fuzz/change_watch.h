// Tells the file-system program whether a call may have changed anything in
// its directory, so that it reads the whole tree back only when the kernel
// saw something written, made, renamed or removed there. Reads are not
// watched: the program reads files itself between calls.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

class ChangeWatch {
public:
    ChangeWatch();
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    // Watches a directory (its entries and what is written to them) or a
    // file (what is written to it through any of its names); gives the
    // watch's number, the same for every name of one file.
    int Add(const std::string &path);

    // Whether anything changed since the last question, and where: the
    // number of each watch that saw a change, kUnknown where that cannot be
    // told (events lost, or no watch at all: then every answer is yes).
    bool Changed(std::vector<int> *where = nullptr);

    static constexpr int kUnknown = -1;

private:
    int descriptor_;
};

}  // namespace fuzz
