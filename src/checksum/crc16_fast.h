// The faster ways to the value of Crc16Update, and the choice among them.
// Every routine gives exactly Crc16Update's result for every input.
#pragma once

#include <cstdint>

// Sixteen bytes per step through sixteen tables: any processor.
std::uint16_t Crc16UpdateSlicing(std::uint16_t crc, const void *bytes, std::int32_t count);

// Carry-less multiplication folding on 128-bit registers (PCLMULQDQ).
std::uint16_t Crc16UpdateFold128(std::uint16_t crc, const void *bytes, std::int32_t count);

// The same on 256-bit registers (VPCLMULQDQ with AVX2).
std::uint16_t Crc16UpdateFold256(std::uint16_t crc, const void *bytes, std::int32_t count);

// The widest folding this process may use: 256, 128, or 0 when only the
// tables are safe. Asks the processor and the system afresh on every call.
int Crc16FoldWidth();
