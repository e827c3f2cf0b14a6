// The Linux build's table of system calls, an entry of which a test
// replaces, and the system's own entries, to which a replacement passes the
// calls it does not bend.
#pragma once

#include "platform/os_posix_system_calls.h"
#include "support/replaced_entry.h"

namespace support {

// The table as the library has it before any test replaces an entry.
inline const platform::posix::SystemCalls kernel = platform::posix::systemCalls;

}  // namespace support
