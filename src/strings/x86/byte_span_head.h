// The spans where every build for the processor has SSE2: a few bytes by
// the byte loop, inline in the caller, then the one or two aligned blocks
// of 16 bytes that hold the next ones. A text of 16 bytes or less ends
// within them, so it never pays for the choice of route; a longer one goes
// on by the chosen route from the end of the second block. Included by
// byte_spans.h alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_class_sse2.h"

namespace strings {

// The digits of a number between its sign, point and exponent are mostly
// few, and the byte loop takes a few bytes for less than a load.
constexpr std::size_t kSpanByBytesFirst = 8;

template <SpanClass Class>
MORVEX_READS_WHOLE_BLOCKS inline std::size_t SpanByBlocks16(const char *text, std::size_t limit);

template <SpanClass Class>
MORVEX_READS_WHOLE_BLOCKS inline std::size_t Span(const char *text, std::size_t limit)
{
    constexpr std::size_t first = kSpanByBytesFirst;
#pragma GCC unroll 8
    for (std::size_t i = 0; i < first; ++i)
        if (i == limit || !InSpanClass(Class, static_cast<unsigned char>(text[i])))
            return i;
    return first + SpanByBlocks16<Class>(text + first, limit - first);
}

template <SpanClass Class>
MORVEX_READS_WHOLE_BLOCKS inline std::size_t SpanByBlocks16(const char *text, std::size_t limit)
{
    using Bytes = BytesOf<Class>;
    // With no byte to look at, the text may not be readable at all.
    if (limit == 0)
        return 0;
    // The blocks are found by the address as a number, aligned down.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text);
    const std::size_t offset = at % 16;
    const char *block = reinterpret_cast<const char *>(at - offset);  // NOLINT(performance-no-int-to-ptr)
    std::size_t covered = 16 - offset;
    std::size_t span;
    if (const unsigned int outside = OutsideOf16<Bytes>(block) >> offset; outside != 0) {
        span = static_cast<std::size_t>(__builtin_ctz(outside));
    } else {
        // The next block is read only where its first byte is one the
        // limit lets the span reach.
        if (covered >= limit)
            return limit;
        const unsigned int next = OutsideOf16<Bytes>(block + 16);
        if (next == 0) {
            covered += 16;
            return covered >= limit ? limit : covered + SpanBeyondHead(Class, text + covered, limit - covered);
        }
        span = covered + static_cast<std::size_t>(__builtin_ctz(next));
    }
    return span < limit ? span : limit;
}

// Whether the text is of the class up to its terminator: the first byte
// outside the class in the blocks is a NUL. A text that fills both blocks
// goes on by the chosen route, with nothing left to do here after it.
template <SpanClass Class>
MORVEX_READS_WHOLE_BLOCKS inline bool AllInClass(const char *text)
{
    using Bytes = BytesOf<Class>;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text);
    const std::size_t offset = at % 16;
    const char *block = reinterpret_cast<const char *>(at - offset);  // NOLINT(performance-no-int-to-ptr)
    if (const unsigned int outside = OutsideOf16<Bytes>(block) >> offset; outside != 0)
        return (outside & (0u - outside) & (NulsOf16(block) >> offset)) != 0;
    if (const unsigned int outside = OutsideOf16<Bytes>(block + 16); outside != 0)
        return (outside & (0u - outside) & NulsOf16(block + 16)) != 0;
    return AllInClassBeyond(Class, block + 32);
}

}  // namespace strings
