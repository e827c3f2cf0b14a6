// A processor without register loops for text mode: the plain loop takes
// every block whole.
#include "platform/os_posix_text.h"

namespace platform {

int TextModeWidth()
{
    return 0;
}

std::size_t DropCrBeforeLfInRegisters(const unsigned char *, std::size_t &, std::size_t,
                                      unsigned char *, int, std::size_t written)
{
    return written;
}

}  // namespace platform
