// The platform's lead-byte service for the fuzz programs: the code page that
// the input chose.
#include "platform/os.h"
#include "system_settings.h"

namespace platform {

bool IsLeadByte(unsigned char byte)
{
    return fuzz::IsLeadByte(byte);
}

}  // namespace platform
