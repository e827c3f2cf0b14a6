// The folding routines of x86 and what lets this process run them.
#include "checksum/x86/crc16_fold.h"
#include "platform/os.h"

namespace {

constexpr Crc16FoldRoute kRoutes[] = {
    {"fold256", Crc16UpdateFold256, 256},
    {"fold128", Crc16UpdateFold128, 128},
};

}  // namespace

std::span<const Crc16FoldRoute> Crc16FoldRoutes()
{
    return kRoutes;
}

int Crc16FoldWidth()
{
    const platform::VectorFeatures usable = platform::UsableVectorFeatures();
    if (!usable.sse2 || !usable.pclmul)
        return 0;
    return usable.avx2 && usable.vpclmul256 ? 256 : 128;
}
