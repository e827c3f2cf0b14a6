#include <cstddef>

#include "checksum/x86/crc16_fold.h"

namespace {

constexpr int kLanes = 8;
constexpr int kLaneBytes = 32;
constexpr int kStride = kLanes * kLaneBytes;

// Each 128-bit half of a 256-bit lane moves by the same distance.
template <unsigned int Distance>
__attribute__((target("avx2,vpclmulqdq,pclmul"))) __m256i Multipliers256()
{
    return _mm256_broadcastsi128_si256(Crc16Multipliers128<Distance>());
}

__attribute__((target("avx2,vpclmulqdq,pclmul"))) __m256i Fold256(__m256i lane,
                                                                  __m256i multipliers)
{
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(lane, multipliers, 0x00),
                            _mm256_clmulepi64_epi128(lane, multipliers, 0x11));
}

__attribute__((target("avx2,vpclmulqdq,pclmul"))) __m256i Load256(const unsigned char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

}  // namespace

// Callers of the DLL may hand over a stack aligned to 4 bytes only.
__attribute__((target("avx2,vpclmulqdq,pclmul"), force_align_arg_pointer)) std::uint16_t
Crc16UpdateFold256(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    if (count < 2 * kStride)
        return Crc16UpdateFold128(crc, bytes, count);
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    __m256i lane[kLanes];
    for (std::ptrdiff_t i = 0; i < kLanes; ++i)
        lane[i] = Load256(p + i * kLaneBytes);
    // A starting register is the same as those bits added to the first two bytes.
    lane[0] = _mm256_xor_si256(lane[0], _mm256_zextsi128_si256(_mm_cvtsi32_si128(crc)));
    p += kStride;
    count -= kStride;

    const __m256i stride = Multipliers256<kStride * 8>();
    for (; count >= kStride; count -= kStride, p += kStride)
        for (std::ptrdiff_t i = 0; i < kLanes; ++i)
            lane[i] = _mm256_xor_si256(Fold256(lane[i], stride), Load256(p + i * kLaneBytes));

    const __m256i next = Multipliers256<kLaneBytes * 8>();
    __m256i all = lane[0];
    for (int i = 1; i < kLanes; ++i)
        all = _mm256_xor_si256(Fold256(all, next), lane[i]);
    for (; count >= kLaneBytes; count -= kLaneBytes, p += kLaneBytes)
        all = _mm256_xor_si256(Fold256(all, next), Load256(p));

    // The lower half comes first in the message.
    __m128i half = _mm_xor_si128(
        Crc16Fold128(_mm256_castsi256_si128(all), Crc16Multipliers128<128>()),
        _mm256_extracti128_si256(all, 1));
    return Crc16FinishFold128(half, p, count);
}
