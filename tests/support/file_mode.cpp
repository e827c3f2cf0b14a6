#include "support/file_mode.h"

#include <cstdlib>

#include "morvex.h"

namespace support {
namespace {

int Exchange(int mode)
{
#ifdef _WIN32
    int previous = _fmode;
    _fmode = mode;
    return previous;
#else
    return UtlSetDefaultFileMode(mode);
#endif
}

}  // namespace

DefaultFileMode::DefaultFileMode(int mode) : previous_(Exchange(mode)) {}

DefaultFileMode::~DefaultFileMode()
{
    Exchange(previous_);
}

}  // namespace support
