// Text mode's CR LF translation on x86, 64, 32 or 16 bytes at a time. Each
// piece is compacted in a register and stored whole where the output has
// got to; the output never runs ahead of the input, so a store only covers
// bytes that are already loaded. With AVX-512 the byte compress takes out
// every CR of a pair at once. Without it, blending the piece with itself
// shifted by one and two bytes takes out up to two CRs (one with 16 bytes)
// without a branch; a piece with more goes byte by byte.
#include <immintrin.h>

#include <atomic>
#include <cstdint>

#include "platform/os.h"
#include "platform/os_posix_text.h"

namespace {

// 32 bytes kept, then 32 not: the 16 or 32 bytes from position 32 - k
// keep the bytes below position k.
struct alignas(64) KeepWindow {
    unsigned char bytes[64];
};

constexpr KeepWindow kKeepWindow = [] {
    KeepWindow window{};
    for (int j = 0; j < 32; ++j)
        window.bytes[j] = 0xFF;
    return window;
}();

// Worked out on first use (-1 until then); threads that race here all find
// the same.
constinit std::atomic<int> width{-1};

#define MORVEX_COMPRESS "avx512f,avx512bw,avx512vbmi2,popcnt"

// A CR whose next byte is an LF goes; a Ctrl-Z ends the register loops.
__attribute__((target(MORVEX_COMPRESS))) std::size_t Drop64(const unsigned char *p,
                                                            std::size_t &reached, std::size_t n,
                                                            unsigned char *to, std::size_t out)
{
    const __m512i cr = _mm512_set1_epi8(static_cast<char>(platform::kCr));
    const __m512i lf = _mm512_set1_epi8(static_cast<char>(platform::kLf));
    const __m512i ctrlZ = _mm512_set1_epi8(static_cast<char>(platform::kCtrlZ));
    std::size_t i = reached;
    for (; i + 65 <= n; i += 64) {
        const __m512i bytes = _mm512_loadu_si512(p + i);
        if (_mm512_cmpeq_epi8_mask(bytes, ctrlZ) != 0)
            break;
        const __mmask64 pairs = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(bytes, cr),
                                                            _mm512_loadu_si512(p + i + 1), lf);
        _mm512_storeu_si512(to + out, _mm512_maskz_compress_epi8(~pairs, bytes));
        out += 64 - static_cast<std::size_t>(__builtin_popcountll(pairs));
    }
    reached = i;
    return out;
}

__attribute__((target("avx2"))) __m256i Load32(const unsigned char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

// The bytes of kept where the mask is set, else those of other.
__attribute__((target("avx2"))) inline __m256i Select(__m256i mask, __m256i kept, __m256i other)
{
    return _mm256_xor_si256(other, _mm256_and_si256(mask, _mm256_xor_si256(kept, other)));
}

// Whether a 32-bit mask of pairs has more than two.
inline bool Crowded(std::uint64_t pairs)
{
    const std::uint64_t second = pairs & (pairs - 1);
    return (second & (second - 1)) != 0;
}

// Up to two pairs of a 32-byte half go by two blends: the bytes before the
// first pair from the half itself, those between the pairs from the half
// shifted by one, the rest shifted by two. Returns the count kept.
__attribute__((target("avx2,popcnt"))) inline std::size_t Compact32(const unsigned char *p,
                                                                    std::uint64_t pairs,
                                                                    unsigned char *to)
{
    const std::uint64_t second = pairs & (pairs - 1);
    const auto first = static_cast<std::size_t>(__builtin_ctzll(pairs | 1ull << 32));
    const auto afterSecond = static_cast<std::size_t>(__builtin_ctzll(second | 1ull << 33));
    const __m256i inner = Select(Load32(kKeepWindow.bytes + 32 - first), Load32(p), Load32(p + 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to),
                        Select(Load32(kKeepWindow.bytes + 33 - afterSecond), inner, Load32(p + 2)));
    return 32 - static_cast<std::size_t>(__builtin_popcountll(pairs));
}

// A CR whose next byte is an LF goes, 64 bytes a step: one test for a
// Ctrl-Z and one for a half crowded with pairs. The position is kept in
// a local: stores through to might alias `reached`.
__attribute__((target("avx2,popcnt"))) std::size_t Drop32(const unsigned char *p,
                                                          std::size_t &reached, std::size_t n,
                                                          unsigned char *to, std::size_t out)
{
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(platform::kCr));
    const __m256i lf = _mm256_set1_epi8(static_cast<char>(platform::kLf));
    const __m256i ctrlZ = _mm256_set1_epi8(static_cast<char>(platform::kCtrlZ));
    std::size_t i = reached;
    for (;;) {
        bool crowded = false;
        for (; i + 66 <= n; i += 64) {
            const __m256i low = Load32(p + i), high = Load32(p + i + 32);
            if (!_mm256_testz_si256(_mm256_or_si256(_mm256_cmpeq_epi8(low, ctrlZ),
                                                    _mm256_cmpeq_epi8(high, ctrlZ)),
                                    _mm256_set1_epi8(-1)))
                break;
            const auto lowPairs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(
                _mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(Load32(p + i + 1), lf))));
            const auto highPairs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(
                _mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(Load32(p + i + 33), lf))));
            if (Crowded(lowPairs) || Crowded(highPairs)) {
                crowded = true;
                break;
            }
            out += Compact32(p + i, lowPairs, to + out);
            out += Compact32(p + i + 32, highPairs, to + out);
        }
        if (!crowded)
            break;
        out = platform::DropCrBeforeLfPlain(p, i, i + 64, n, to, out);
        i += 64;
    }
    reached = i;
    return out;
}

__attribute__((target("sse2"))) __m128i Load16(const unsigned char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// The same with SSE2, which every x86-64 processor has but not every i386
// one, and at most one CR without a branch.
__attribute__((target("sse2"))) std::size_t Drop16(const unsigned char *p, std::size_t &reached,
                                                   std::size_t n, unsigned char *to,
                                                   std::size_t out)
{
    std::size_t i = reached;
    const __m128i cr = _mm_set1_epi8(static_cast<char>(platform::kCr));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(platform::kLf));
    const __m128i ctrlZ = _mm_set1_epi8(static_cast<char>(platform::kCtrlZ));
    for (; i + 17 <= n; i += 16) {
        __m128i bytes = Load16(p + i), next = Load16(p + i + 1);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ctrlZ)) != 0)
            break;
        auto pairs = static_cast<unsigned int>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(next, lf))));
        if ((pairs & (pairs - 1)) != 0) {
            out = platform::DropCrBeforeLfPlain(p, i, i + 16, n, to, out);
            continue;
        }
        auto first = static_cast<unsigned int>(__builtin_ctz(pairs | 0x10000));
        __m128i keep = Load16(kKeepWindow.bytes + 32 - first);
        __m128i kept = _mm_or_si128(_mm_and_si128(keep, bytes), _mm_andnot_si128(keep, next));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + out), kept);
        out += 16 - (pairs != 0);
    }
    reached = i;
    return out;
}

}  // namespace

namespace platform {

int TextModeWidthFor(const VectorFeatures &usable)
{
    return usable.vbmi2 ? 64 : usable.avx2 ? 32 : usable.sse2 ? 16 : 0;
}

int TextModeWidth()
{
    int known = width.load(std::memory_order_relaxed);
    if (known < 0) {
        known = TextModeWidthFor(UsableVectorFeatures());
        width.store(known, std::memory_order_relaxed);
    }
    return known;
}

std::size_t DropCrBeforeLfInRegisters(const unsigned char *bytes, std::size_t &reached,
                                      std::size_t count, unsigned char *out, int registerWidth,
                                      std::size_t written)
{
    if (registerWidth == 64)
        written = Drop64(bytes, reached, count, out, written);
    if (registerWidth >= 32)
        written = Drop32(bytes, reached, count, out, written);
    if (registerWidth >= 16)
        written = Drop16(bytes, reached, count, out, written);
    return written;
}

}  // namespace platform
