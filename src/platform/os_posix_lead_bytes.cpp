#include "os.h"

namespace platform {

// Text is single-byte on Linux.
bool IsLeadByte(unsigned char)
{
    return false;
}

}  // namespace platform
