// The multipliers of carry-less multiplication folding, worked out from the
// polynomial by the compiler, for every processor that folds.
//
// Bytes enter least significant bit first, so a 16-byte lane loaded from
// memory on a little-endian processor holds the message polynomial with bit
// j standing for x^(127-j): the low 64 bits are the half of higher degree.
// Moving a lane D bits further along the message multiplies it by x^D;
// modulo the polynomial that is the same as multiplying each half by a
// 16-bit remainder, and the products fit a lane again. A carry-less product
// of two such reflected operands comes out as the true product times x, so
// each constant is taken one power lower.
#pragma once

#include <cstdint>

// x^n modulo x^16 + x^15 + x^2 + 1, bit d holding x^d.
constexpr std::uint64_t Crc16XPowMod(unsigned int n)
{
    std::uint64_t reg = 1;
    for (unsigned int i = 0; i < n; ++i) {
        reg <<= 1;
        if (reg & 0x10000)
            reg ^= 0x18005;
    }
    return reg;
}

// The multiplier for a half that has to travel n bits, in reflected form.
constexpr std::uint64_t Crc16FoldConstant(unsigned int n)
{
    std::uint64_t remainder = Crc16XPowMod(n - 1), reflected = 0;
    for (int d = 0; d < 16; ++d)
        if (remainder >> d & 1)
            reflected |= std::uint64_t{1} << (63 - d);
    return reflected;
}

// The polynomial is (x + 1)(x^15 + x + 1), the second factor primitive, so
// the powers of x repeat every 32767: a byte moved 32767 bytes along is
// multiplied by x^(8 * 32767), which is 1. Blocks of that length that
// follow one another may therefore be added byte for byte first and folded
// as one, with a single block's multiplies.
constexpr std::int32_t kCrc16PeriodBytes = 32767;
static_assert(Crc16XPowMod(8 * kCrc16PeriodBytes) == 1);
