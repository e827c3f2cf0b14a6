#include "support/standard_input.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace support {

// When descriptor 0 was closed already, dup fails and there is nothing to
// give back.
StandardInputClosed::StandardInputClosed() : saved_(dup(0))
{
    close(0);
}

StandardInputClosed::~StandardInputClosed()
{
    if (saved_ < 0)
        return;
    dup2(saved_, 0);
    close(saved_);
}

int FirstFreeDescriptor()
{
    int free = dup(2);
    if (free >= 0)
        close(free);
    return free;
}

}  // namespace support
