// The ways to a byte span: the plain loops, which are the reference, and
// the vector routes of the processor, one of which is chosen at run time.
// Every route gives the plain loops' answer for every text. The route
// files include this alone: it holds no inline code that a file built for
// another instruction set could hand to the rest of the library.
#pragma once

#include <cstddef>
#include <span>
#include <tuple>

#include "span_class.h"

namespace strings {

// The length of the run of the class at the start of text, at most limit.
using SpanRoutine = std::size_t (*)(const char *text, std::size_t limit);

struct SpanRoutes {
    const char *name;
    SpanRoutine routines[kSpanClasses];  // by SpanClass
};

// The byte classes as the vector routes test them: the bytes from low to
// low + count - 1, and the byte also, where it is not -1.
template <unsigned char Low, unsigned char Count, int Also = -1>
struct ByteRange {
    static constexpr unsigned char kLow = Low;
    static constexpr unsigned char kCount = Count;
    static constexpr int kAlso = Also;
};
using DigitBytes = ByteRange<'0', 10>;
using BlankBytes = ByteRange<'\t', 5, ' '>;
using SpaceAndTabBytes = ByteRange<'\t', 1, ' '>;
using PlainBytes = ByteRange<0x01, 0x7F>;

// The byte range of a class.
template <SpanClass Class>
using BytesOf = std::tuple_element_t<static_cast<int>(Class),
                                     std::tuple<DigitBytes, BlankBytes, SpaceAndTabBytes, PlainBytes>>;

extern const SpanRoutes kPlainSpanRoutes;

// Every set of routes this process may run: the plain loops first, the one
// the spans use last.
std::span<const SpanRoutes *const> UsableSpanRoutes();

}  // namespace strings
