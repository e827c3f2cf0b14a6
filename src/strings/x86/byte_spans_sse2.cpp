// The byte spans on 128-bit registers: four loads a block.
#include "byte_class_sse2.h"
#include "byte_span_blocks.h"
#include "byte_span_routes_x86.h"

namespace {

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

namespace strings {

constinit const SpanRoutes kSse2SpanRoutes = RoutesOf<Blocks128>("SSE2");

}  // namespace strings
