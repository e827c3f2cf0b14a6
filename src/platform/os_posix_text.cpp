// Text mode's CR LF translation on a block just read: the processor's
// register loops take the pieces they can, the plain loop the rest.
#include <cstring>

#include "os_posix_text.h"

namespace platform {

std::size_t DropCrBeforeLfPlain(const unsigned char *p, std::size_t from, std::size_t to,
                                std::size_t n, unsigned char *out, std::size_t written)
{
    for (std::size_t i = from; i < to; ++i)
        if (!(p[i] == kCr && i + 1 < n && p[i + 1] == kLf))
            out[written++] = p[i];
    return written;
}

std::size_t DropCrBeforeLf(unsigned char *p, std::size_t n, int registerWidth, bool &endedByCtrlZ)
{
    // The data ends at the first Ctrl-Z, and a CR just before it has no
    // partner. The register loops stop short of the piece that holds one,
    // so that only the rest of the block is searched for it.
    std::size_t i = 0;
    std::size_t written = DropCrBeforeLfInRegisters(p, i, n, p, registerWidth, 0);
    const void *ctrlZ = std::memchr(p + i, kCtrlZ, n - i);
    endedByCtrlZ = ctrlZ != nullptr;
    if (endedByCtrlZ)
        n = static_cast<std::size_t>(static_cast<const unsigned char *>(ctrlZ) - p);
    return DropCrBeforeLfPlain(p, i, n, n, p, written);
}

}  // namespace platform
