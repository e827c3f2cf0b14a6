// A processor without a carry-less multiply that the library folds with:
// the slicing tables are the fastest route.
#include "checksum/crc16_fast.h"

std::span<const Crc16FoldRoute> Crc16FoldRoutes()
{
    return {};
}

int Crc16FoldWidth(const platform::VectorFeatures &)
{
    return 0;
}

int Crc16FoldChosenWidth(const platform::VectorFeatures &)
{
    return 0;
}
