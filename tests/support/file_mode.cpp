#include "support/file_mode.h"

#include "morvex.h"

namespace support {

DefaultFileMode::DefaultFileMode(int mode) : previous_(UtlSetDefaultFileMode(mode)) {}

DefaultFileMode::~DefaultFileMode()
{
    UtlSetDefaultFileMode(previous_);
}

}  // namespace support
