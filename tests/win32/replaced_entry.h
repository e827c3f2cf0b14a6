// One entry of the Windows build's table of system calls replaced for the
// life of a test object; the system's own entry is back afterwards.
#pragma once

#include "platform/os_win32_system_calls.h"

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

// A function as GetProcAddress hands out an entry point.
template <class Function>
FARPROC AsEntryPoint(Function *function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void *>(function));
}

}  // namespace support
