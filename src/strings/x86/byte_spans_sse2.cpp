// The byte spans on 128-bit registers: four loads a block.
#include <emmintrin.h>

#include "byte_span_blocks.h"
#include "byte_span_routes_x86.h"

namespace {

// The range test as one signed comparison: the shift moves the class's
// lowest byte to -128.
template <typename Class>
__m128i InClass(const char *p)
{
    // This load faults unless the address is a multiple of 16; SpanByBlocks passes blocks aligned
    // to 64, so the steps of 16 within one stay aligned.
    const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i *>(p));
    // With a lowest byte of 48 and a count of 10, 48 becomes -128 and 57 becomes -119, both below
    // -118, while 58 gives -118 and 47 wraps to 127.
    const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(128 - Class::kLow)));
    __m128i in = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + Class::kCount)));
    if constexpr (Class::kAlso >= 0)
        in = _mm_or_si128(in, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(Class::kAlso))));
    return in;
}

std::uint64_t Bits(__m128i in, int lane)
{
    // Widened to 64 bits before the shift, as lane 3 moves its 16 bits up by 48.
    return static_cast<std::uint64_t>(static_cast<unsigned int>(_mm_movemask_epi8(in))) << (16 * lane);
}

template <typename Class>
struct Blocks128 {
    static bool AllIn(const char *block)
    {
        const __m128i all = _mm_and_si128(_mm_and_si128(InClass<Class>(block), InClass<Class>(block + 16)),
                                          _mm_and_si128(InClass<Class>(block + 32), InClass<Class>(block + 48)));
        return _mm_movemask_epi8(all) == 0xFFFF;
    }
    static std::uint64_t Outside(const char *block)
    {
        // The four lanes fill all 64 bits, so the complement sets a bit only for a byte outside
        // the class.
        return ~(Bits(InClass<Class>(block), 0) | Bits(InClass<Class>(block + 16), 1) |
                 Bits(InClass<Class>(block + 32), 2) | Bits(InClass<Class>(block + 48), 3));
    }
};

}  // namespace

namespace platform {

constinit const SpanRoutes kSse2SpanRoutes = RoutesOf<Blocks128>("SSE2");

}  // namespace platform
