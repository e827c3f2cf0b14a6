// The platform's decimal-separator service for the fuzz programs: the
// separator that the input chose.
#include "platform/os.h"
#include "system_settings.h"

namespace platform {

std::optional<char> DecimalSeparator()
{
    return fuzz::DecimalSeparator();
}

}  // namespace platform
