// A processor without register loops for text mode: the plain loop takes
// every block whole.
#include "platform/text_mode.h"

namespace platform {

int TextModeWidth()
{
    return 0;
}

std::size_t DropCrBeforeLfInRegisters(unsigned char *, std::size_t &, std::size_t, int,
                                      std::size_t out)
{
    return out;
}

}  // namespace platform
