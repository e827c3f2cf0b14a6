// The CRC-16 that UtlFileCRC computes: polynomial 0x8005 taken bit-reversed
// (0xA001), initial value 0, input and output reflected, no final inversion.
// Crc16Update is the plain byte-wise routine and stays the reference;
// Crc16UpdateFast gives the same value for every input and is what the
// export uses. Both may be fed a message in pieces.
#pragma once

#include <cstdint>

std::uint16_t Crc16Update(std::uint16_t crc, const void *bytes, std::int32_t count);
std::uint16_t Crc16UpdateFast(std::uint16_t crc, const void *bytes, std::int32_t count);
