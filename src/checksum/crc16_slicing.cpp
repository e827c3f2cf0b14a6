#include "crc16.h"
#include "crc16_fast.h"
#include "crc16_tables.h"

namespace {

constexpr auto kTables = MakeCrc16Tables<16>();

}  // namespace

std::uint16_t Crc16UpdateSlicing(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    unsigned int reg = crc;
    for (; count >= 16; count -= 16, p += 16) {
        // The register overlaps the first two bytes; every byte then
        // contributes its own table entry for the bytes that follow it.
        unsigned int next = kTables[15][(reg ^ p[0]) & 0xFF] ^ kTables[14][(reg >> 8) ^ p[1]];
        for (int j = 2; j < 16; ++j)
            next ^= kTables[15 - j][p[j]];
        reg = next;
    }
    return Crc16Update(static_cast<std::uint16_t>(reg), p, count);
}
