#include "os.h"

namespace platform {

// Text is single-byte on Linux.
bool IsDBCSLeadByte(unsigned char)
{
    return false;
}

}  // namespace platform
