#include <algorithm>
#include <cstddef>
#include <utility>

#include "checksum/x86/crc16_fold.h"

namespace {

constexpr int kLaneBytes = 64;

#define MORVEX_FOLD512 "avx512f,vpclmulqdq,avx2,pclmul"

// Each 128-bit quarter of a 512-bit lane moves by the same distance; the
// higher half of each pair travels 64 bits more.
template <unsigned int Distance>
__attribute__((target(MORVEX_FOLD512))) __m512i Multipliers512()
{
    constexpr auto lower = static_cast<long long>(Crc16FoldConstant(Distance));
    constexpr auto higher = static_cast<long long>(Crc16FoldConstant(Distance + 64));
    return _mm512_set_epi64(lower, higher, lower, higher, lower, higher, lower, higher);
}

// Both products and the bytes that join them, added in one instruction.
__attribute__((target(MORVEX_FOLD512))) __m512i Fold512(__m512i lane, __m512i multipliers,
                                                        __m512i joining)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(lane, multipliers, 0x00),
                                     _mm512_clmulepi64_epi128(lane, multipliers, 0x11), joining,
                                     0x96);
}

__attribute__((target(MORVEX_FOLD512))) __m512i Load512(const unsigned char *p)
{
    return _mm512_loadu_si512(p);
}

// The zero-masked form: the plain one leaves GCC 12 seeing an undefined input.
template <int Quarter>
__attribute__((target(MORVEX_FOLD512))) __m128i QuarterOf(__m512i lane)
{
    return _mm512_maskz_extracti32x4_epi32(0xF, lane, Quarter);
}

// The bytes to fold, as they lie in memory.
struct InMemory {
    const unsigned char *p;

    __attribute__((target(MORVEX_FOLD512))) __m512i Load(std::int32_t at) const
    {
        return Load512(p + at);
    }
    const unsigned char *Last(std::int32_t at, std::int32_t, unsigned char *) const
    {
        return p + at;
    }
};

// The sum of several blocks of kCrc16PeriodBytes that follow one another:
// it leaves the same remainder as they do together, for one block's folds.
struct SumOfPeriods {
    const unsigned char *p;
    int periods;

    __attribute__((target(MORVEX_FOLD512))) __m512i Load(std::int32_t at) const
    {
        __m512i sum = Load512(p + at);
        for (int k = 1; k < periods; ++k)
            sum = _mm512_xor_si512(sum, Load512(p + at + std::ptrdiff_t{k} * kCrc16PeriodBytes));
        return sum;
    }
    // The sum's last bytes, fewer than a lane, added up in `sum`.
    const unsigned char *Last(std::int32_t at, std::int32_t count, unsigned char *sum) const
    {
        for (std::int32_t i = 0; i < count; ++i) {
            unsigned char byte = p[at + i];
            for (int k = 1; k < periods; ++k)
                byte ^= p[at + i + k * kCrc16PeriodBytes];
            sum[i] = byte;
        }
        return sum;
    }
};

// At most this many blocks are added at a time, so that the loads come
// from few enough streams for the prefetcher to follow.
constexpr int kMostPeriods = 8;

// Four lanes keep the multiplier busy and leave a small file's block few
// to merge; the sums of periods, whose loads come from several blocks at
// once, keep eight: with four, a 64 KiB block folded slower
// (bench/README.md, "File checksum").
constexpr int kLanes = 4;
constexpr int kPeriodLanes = 8;

// Each lane travels straight to the last one's place: the products are
// independent of one another, and only the additions wait in turn.
template <int Lanes, std::size_t... Before>
__attribute__((target(MORVEX_FOLD512))) __m512i MergeLanes(const __m512i *lane,
                                                           std::index_sequence<Before...>)
{
    __m512i all = lane[Lanes - 1];
    ((all = Fold512(lane[Before], Multipliers512<(Lanes - 1 - Before) * kLaneBytes * 8>(), all)),
     ...);
    return all;
}

// Lanes in flight cover the multiply's latency; the loop then runs at the
// multiplier's rate, two products for every 64 bytes. Needs at least two
// strides of Lanes * kLaneBytes.
template <int Lanes, class Source>
__attribute__((target(MORVEX_FOLD512))) std::uint16_t Fold(std::uint16_t crc, const Source &bytes,
                                                          std::int32_t count)
{
    constexpr int kStride = Lanes * kLaneBytes;
    __m512i lane[Lanes];
    for (int i = 0; i < Lanes; ++i)
        lane[i] = bytes.Load(i * kLaneBytes);
    // A starting register is the same as those bits added to the first two bytes.
    lane[0] = _mm512_xor_si512(lane[0], _mm512_zextsi128_si512(_mm_cvtsi32_si128(crc)));
    std::int32_t at = kStride;

    const __m512i stride = Multipliers512<kStride * 8>();
    for (; count - at >= kStride; at += kStride)
        for (int i = 0; i < Lanes; ++i)
            lane[i] = Fold512(lane[i], stride, bytes.Load(at + i * kLaneBytes));

    __m512i all = MergeLanes<Lanes>(lane, std::make_index_sequence<Lanes - 1>());
    const __m512i next = Multipliers512<kLaneBytes * 8>();
    for (; count - at >= kLaneBytes; at += kLaneBytes)
        all = Fold512(all, next, bytes.Load(at));

    // The lowest quarter comes first in the message: each travels past
    // the quarters after it.
    __m128i quarter = _mm_xor_si128(Crc16Fold128(QuarterOf<0>(all), Crc16Multipliers128<384>()),
                                    Crc16Fold128(QuarterOf<1>(all), Crc16Multipliers128<256>()));
    quarter = _mm_xor_si128(quarter, Crc16Fold128(QuarterOf<2>(all), Crc16Multipliers128<128>()));
    quarter = _mm_xor_si128(quarter, QuarterOf<3>(all));
    unsigned char last[kLaneBytes];
    return Crc16FinishFold128(quarter, bytes.Last(at, count - at, last), count - at);
}

}  // namespace

__attribute__((target(MORVEX_FOLD512))) std::uint16_t
Crc16UpdateFold512(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    for (; count >= 2 * kCrc16PeriodBytes;) {
        const int periods = std::min(count / kCrc16PeriodBytes, kMostPeriods);
        crc = Fold<kPeriodLanes>(crc, SumOfPeriods{p, periods}, kCrc16PeriodBytes);
        p += std::ptrdiff_t{periods} * kCrc16PeriodBytes;
        count -= periods * kCrc16PeriodBytes;
    }
    if (count < 2 * kLanes * kLaneBytes)
        return Crc16UpdateFold256(crc, p, count);
    return Fold<kLanes>(crc, InMemory{p}, count);
}
