// The byte classes of the spans tested 16 bytes at once on 128-bit
// registers, for the SSE2 route and for the first bytes of every span on
// processors whose every build has SSE2. The loads are of whole aligned
// blocks, which may hold bytes before the text and past its end that the
// text does not own (an aligned block never crosses a page), so the
// sanitizers' checks of each load stay out of them.
//
// Everything here is local to each file that includes it, so that no file
// built for another instruction set or with the sanitizers shares its code.
#pragma once

#include <emmintrin.h>

#include "strings/byte_span_routes.h"

#define MORVEX_READS_WHOLE_BLOCKS __attribute__((no_sanitize("address", "thread")))

namespace {  // NOLINT(cert-dcl59-cpp)

// The range test as one signed comparison: the shift moves the class's
// lowest byte to -128.
template <typename Class>
MORVEX_READS_WHOLE_BLOCKS inline __m128i InClass(const char *block)
{
    const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i *>(block));
    const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(128 - Class::kLow)));
    __m128i in = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + Class::kCount)));
    if constexpr (Class::kAlso >= 0)
        in = _mm_or_si128(in, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(Class::kAlso))));
    return in;
}

// A bit for each byte of the block that is not in the class, the first
// byte in the lowest bit.
template <typename Class>
MORVEX_READS_WHOLE_BLOCKS inline unsigned int OutsideOf16(const char *block)
{
    return ~static_cast<unsigned int>(_mm_movemask_epi8(InClass<Class>(block))) & 0xFFFFu;
}

// A bit for each NUL of the block, the first byte in the lowest bit.
MORVEX_READS_WHOLE_BLOCKS inline unsigned int NulsOf16(const char *block)
{
    const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i *>(block));
    return static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
}

}  // namespace
