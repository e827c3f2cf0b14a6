// Carry-less multiplication folding with PMULL, 128 bytes a step in eight
// lanes, as the x86 routine folds with PCLMULQDQ: the same lanes, the same
// multipliers, and the tables for what is left.
#include <arm_neon.h>
#include <cstddef>

#include "checksum/arm64/crc16_fold_pmull.h"
#include "checksum/crc16_fast.h"
#include "checksum/crc16_fold_constants.h"

namespace {

constexpr int kLanes = 8;
constexpr int kLaneBytes = 16;
constexpr int kStride = kLanes * kLaneBytes;

// The pair of multipliers that moves a whole lane by Distance bits: the
// half of higher degree, the lower one in memory, travels 64 bits more.
template <unsigned int Distance>
__attribute__((target("+crypto"))) uint64x2_t Multipliers()
{
    constexpr std::uint64_t kPair[2] = {Crc16FoldConstant(Distance + 64),
                                        Crc16FoldConstant(Distance)};
    return vld1q_u64(kPair);
}

__attribute__((target("+crypto"))) uint64x2_t Fold(uint64x2_t lane, uint64x2_t multipliers)
{
    poly128_t lower = vmull_p64(vgetq_lane_u64(lane, 0), vgetq_lane_u64(multipliers, 0));
    poly128_t higher = vmull_high_p64(vreinterpretq_p64_u64(lane),
                                      vreinterpretq_p64_u64(multipliers));
    return veorq_u64(vreinterpretq_u64_p128(lower), vreinterpretq_u64_p128(higher));
}

__attribute__((target("+crypto"))) uint64x2_t Load(const unsigned char *p)
{
    return vreinterpretq_u64_u8(vld1q_u8(p));
}

}  // namespace

__attribute__((target("+crypto"))) std::uint16_t
Crc16UpdateFoldPmull(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    if (count < 2 * kStride)
        return Crc16UpdateSlicing(crc, bytes, count);
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    uint64x2_t lane[kLanes];
    for (std::ptrdiff_t i = 0; i < kLanes; ++i)
        lane[i] = Load(p + i * kLaneBytes);
    // A starting register is the same as those bits added to the first two bytes.
    lane[0] = veorq_u64(lane[0], vsetq_lane_u64(crc, vdupq_n_u64(0), 0));
    p += kStride;
    count -= kStride;

    const uint64x2_t stride = Multipliers<kStride * 8>();
    for (; count >= kStride; count -= kStride, p += kStride)
        for (std::ptrdiff_t i = 0; i < kLanes; ++i)
            lane[i] = veorq_u64(Fold(lane[i], stride), Load(p + i * kLaneBytes));

    const uint64x2_t next = Multipliers<kLaneBytes * 8>();
    uint64x2_t all = lane[0];
    for (int i = 1; i < kLanes; ++i)
        all = veorq_u64(Fold(all, next), lane[i]);
    for (; count >= kLaneBytes; count -= kLaneBytes, p += kLaneBytes)
        all = veorq_u64(Fold(all, next), Load(p));

    // A lane is itself a 16-byte message with the remainder of all it stands for.
    unsigned char rest[kLaneBytes];
    vst1q_u8(rest, vreinterpretq_u8_u64(all));
    return Crc16UpdateSlicing(Crc16UpdateSlicing(0, rest, kLaneBytes), p, count);
}
