// The folding routine of arm64 and what lets this process run it.
#include "checksum/arm64/crc16_fold_pmull.h"
#include "checksum/crc16_fast.h"
#include "platform/os.h"

namespace {

constexpr Crc16FoldRoute kRoutes[] = {
    {"pmull", Crc16UpdateFoldPmull, 128},
};

}  // namespace

std::span<const Crc16FoldRoute> Crc16FoldRoutes()
{
    return kRoutes;
}

int Crc16FoldWidth(const platform::VectorFeatures &usable)
{
    return usable.pmull ? 128 : 0;
}

int Crc16FoldChosenWidth(const platform::VectorFeatures &usable)
{
    return Crc16FoldWidth(usable);
}
