// Folding the CRC-16 with carry-less multiplication, shared by the 128-bit
// and the 256-bit routine.
//
// Bytes enter least significant bit first, so a 16-byte lane loaded from
// memory holds the message polynomial with bit j standing for x^(127-j): the
// low 64 bits are the half of higher degree. Moving a lane D bits further
// along the message multiplies it by x^D; modulo the polynomial that is the
// same as multiplying each half by a 16-bit remainder, and the products fit
// a lane again. A carry-less product of two such reflected operands comes
// out as the true product times x, so each constant is taken one power lower.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "crc16_fast.h"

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

// The pair of multipliers that moves a whole lane by Distance bits: the
// half of higher degree travels 64 bits more.
template <unsigned int Distance>
__attribute__((target("sse2,pclmul"))) inline __m128i Crc16Multipliers128()
{
    constexpr std::uint64_t lower = Crc16FoldConstant(Distance);
    constexpr std::uint64_t higher = Crc16FoldConstant(Distance + 64);
    return _mm_set_epi64x(static_cast<long long>(lower), static_cast<long long>(higher));
}

__attribute__((target("sse2,pclmul"))) inline __m128i Crc16Fold128(__m128i lane,
                                                                   __m128i multipliers)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(lane, multipliers, 0x00),
                         _mm_clmulepi64_si128(lane, multipliers, 0x11));
}

// Folds the rest of the message, 16 bytes at a time, into one lane that
// holds everything before it, and finishes with the tables: a lane is itself
// a 16-byte message with the same remainder as all it stands for.
__attribute__((target("sse2,pclmul"))) inline std::uint16_t
Crc16FinishFold128(__m128i lane, const unsigned char *p, std::int32_t count)
{
    const __m128i next = Crc16Multipliers128<128>();
    for (; count >= 16; count -= 16, p += 16)
        lane = _mm_xor_si128(Crc16Fold128(lane, next),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    unsigned char bytes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes), lane);
    return Crc16UpdateSlicing(Crc16UpdateSlicing(0, bytes, 16), p, count);
}
