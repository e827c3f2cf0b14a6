// Folding the CRC-16 with carry-less multiplication on x86, shared by the
// 128-, 256- and 512-bit routines.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "checksum/crc16_fast.h"
#include "checksum/crc16_fold_constants.h"

// Carry-less multiplication folding on 128-bit registers (PCLMULQDQ).
std::uint16_t Crc16UpdateFold128(std::uint16_t crc, const void *bytes, std::int32_t count);

// The same on 256-bit registers (VPCLMULQDQ with AVX2).
std::uint16_t Crc16UpdateFold256(std::uint16_t crc, const void *bytes, std::int32_t count);

// The same on 512-bit registers (VPCLMULQDQ with AVX-512).
std::uint16_t Crc16UpdateFold512(std::uint16_t crc, const void *bytes, std::int32_t count);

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
