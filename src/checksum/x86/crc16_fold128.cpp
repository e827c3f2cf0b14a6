#include <cstddef>

#include "checksum/x86/crc16_fold.h"

namespace {

constexpr int kLanes = 8;
constexpr int kLaneBytes = 16;
constexpr int kStride = kLanes * kLaneBytes;

}  // namespace

// Callers of the DLL may hand over a stack aligned to 4 bytes only.
__attribute__((target("sse2,pclmul"), force_align_arg_pointer)) std::uint16_t
Crc16UpdateFold128(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    if (count < 2 * kStride)
        return Crc16UpdateSlicing(crc, bytes, count);
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    __m128i lane[kLanes];
    for (std::ptrdiff_t i = 0; i < kLanes; ++i)
        lane[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i * kLaneBytes));
    // A starting register is the same as those bits added to the first two bytes.
    lane[0] = _mm_xor_si128(lane[0], _mm_cvtsi32_si128(crc));
    p += kStride;
    count -= kStride;

    const __m128i stride = Crc16Multipliers128<kStride * 8>();
    for (; count >= kStride; count -= kStride, p += kStride)
        for (std::ptrdiff_t i = 0; i < kLanes; ++i)
            lane[i] = _mm_xor_si128(
                Crc16Fold128(lane[i], stride),
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i * kLaneBytes)));

    const __m128i next = Crc16Multipliers128<kLaneBytes * 8>();
    __m128i all = lane[0];
    for (int i = 1; i < kLanes; ++i)
        all = _mm_xor_si128(Crc16Fold128(all, next), lane[i]);
    return Crc16FinishFold128(all, p, count);
}
