/*
 * Steps a CRC-16 register through a buffer one byte at a time, using a single table built at
 * compile time.
 */
#include "crc16.h"

#include "crc16_tables.h"

namespace {

constexpr std::array<std::uint16_t, 256> kTable = MakeCrc16Tables<1>()[0];
static_assert(kTable[1] == 0xC0C1 && kTable[255] == 0x4040);

}  // namespace

std::uint16_t Crc16Update(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    // A zero or negative count returns crc unchanged.
    for (std::int32_t i = 0; i < count; ++i)
        crc = static_cast<std::uint16_t>(kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}
