// The byte spans on 256-bit registers: two loads a block.
#include <immintrin.h>

#include "byte_span_blocks.h"
#include "byte_span_routes_x86.h"

namespace {

// The range test as one signed comparison: the shift moves the class's
// lowest byte to -128.
template <typename Class>
__m256i InClass(const char *p)
{
    const __m256i bytes = _mm256_load_si256(reinterpret_cast<const __m256i *>(p));
    const __m256i shifted = _mm256_add_epi8(bytes, _mm256_set1_epi8(static_cast<char>(128 - Class::kLow)));
    __m256i in = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + Class::kCount)), shifted);
    if constexpr (Class::kAlso >= 0)
        in = _mm256_or_si256(in, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(Class::kAlso))));
    return in;
}

std::uint64_t Bits(__m256i in, int lane)
{
    return static_cast<std::uint64_t>(static_cast<unsigned int>(_mm256_movemask_epi8(in))) << (32 * lane);
}

template <typename Class>
struct Blocks256 {
    static bool AllIn(const char *block)
    {
        const __m256i all = _mm256_and_si256(InClass<Class>(block), InClass<Class>(block + 32));
        return static_cast<unsigned int>(_mm256_movemask_epi8(all)) == 0xFFFFFFFFu;
    }
    static std::uint64_t Outside(const char *block)
    {
        return ~(Bits(InClass<Class>(block), 0) | Bits(InClass<Class>(block + 32), 1));
    }
};

}  // namespace

namespace strings {

constinit const SpanRoutes kAvx2SpanRoutes = RoutesOf<Blocks256>("AVX2");

}  // namespace strings
