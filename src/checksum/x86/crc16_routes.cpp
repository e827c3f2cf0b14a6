// The folding routines of x86 and what lets this process run them.
#include "checksum/x86/crc16_fold.h"
#include "platform/os.h"

namespace {

constexpr Crc16FoldRoute kRoutes[] = {
    {"fold512", Crc16UpdateFold512, 512},
    {"fold256", Crc16UpdateFold256, 256},
    {"fold128", Crc16UpdateFold128, 128},
};

}  // namespace

std::span<const Crc16FoldRoute> Crc16FoldRoutes()
{
    return kRoutes;
}

int Crc16FoldWidth(const platform::VectorFeatures &usable)
{
    if (!usable.sse2 || !usable.pclmul)
        return 0;
    if (usable.avx2 && usable.vpclmul256)
        return usable.vpclmul512 ? 512 : 256;
    return 128;
}

// Where the 512-bit work lowers the clock, the 256-bit fold keeps the rest
// of the program at speed for a loss the fold itself hardly sees; elsewhere
// the 512-bit fold is the faster (bench/README.md, "File checksum").
int Crc16FoldChosenWidth(const platform::VectorFeatures &usable)
{
    const int width = Crc16FoldWidth(usable);
    return width == 512 && usable.zmmLowersClock ? 256 : width;
}
