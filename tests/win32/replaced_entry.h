// The Windows build's table of system calls, an entry of which a test
// replaces, and the form in which GetProcAddress hands out an entry point.
#pragma once

#include "platform/os_win32_system_calls.h"
#include "support/replaced_entry.h"

namespace support {

// A function as GetProcAddress hands out an entry point.
template <class Function>
FARPROC AsEntryPoint(Function *function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void *>(function));
}

}  // namespace support
