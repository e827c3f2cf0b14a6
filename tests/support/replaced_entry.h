// One entry of a system's table of system calls replaced for the life of a
// test object; the system's own entry is back afterwards.
#pragma once

namespace support {

template <class Entry>
class Replaced {
public:
    Replaced(Entry &entry, Entry replacement) : entry_(entry), system_(entry)
    {
        entry_ = replacement;
    }
    ~Replaced() { entry_ = system_; }
    Replaced(const Replaced &) = delete;
    Replaced &operator=(const Replaced &) = delete;

private:
    Entry &entry_;
    Entry system_;
};

}  // namespace support
