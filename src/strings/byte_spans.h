// The runs of one class of bytes at the start of a text, which the blank,
// digit and copy loops of the library pass over. No class holds NUL or a
// byte from 0x80 up, and no code page has a lead byte below 0x80, so a run
// never reaches into a double-byte character nor past the terminator: the
// answer is the same in every code page.
#pragma once

#include <cstddef>

#include "mbstring.h"
#include "span_class.h"

namespace strings {

constexpr bool InSpanClass(SpanClass spanClass, unsigned char byte)
{
    switch (spanClass) {
    case SpanClass::kDigits:
        return _ismbcdigit(byte) != 0;
    case SpanClass::kBlanks:
        return _ismbcspace(byte) != 0;
    case SpanClass::kSpacesAndTabs:
        return byte == ' ' || byte == '\t';
    case SpanClass::kPlainBytes:
        return byte != 0 && byte < 0x80;
    }
    return false;
}

constexpr std::size_t kUnlimitedSpan = ~std::size_t{0};

// The rest of a span whose first bytes are in the class, by the route
// chosen for this process.
std::size_t SpanBeyondHead(SpanClass spanClass, const char *rest, std::size_t limit);

// Whether the rest of a text whose first bytes are in the class is of the
// class up to its terminator, by the chosen route.
bool AllInClassBeyond(SpanClass spanClass, const char *rest);

// Texts up to this length never leave the byte loop, inline in the caller:
// a vector route pays for its choice and its alignment only where there is
// more to cross.
constexpr std::size_t kSpanHead = 17;

// The length of the run of the class at the start of text, at most limit,
// the first kSpanHead bytes by the byte loop.
template <SpanClass Class>
std::size_t SpanByBytes(const char *text, std::size_t limit)
{
    const std::size_t head = limit < kSpanHead ? limit : kSpanHead;
    // Unrolled, a short text costs each byte a test and no count.
#pragma GCC unroll 17
    for (std::size_t i = 0; i < head; ++i)
        if (!InSpanClass(Class, static_cast<unsigned char>(text[i])))
            return i;
    // The route reads the block of the byte after the head, which a limit
    // that ends at the head may not let exist.
    if (limit <= kSpanHead)
        return head;
    return kSpanHead + SpanBeyondHead(Class, text + kSpanHead, limit - kSpanHead);
}

}  // namespace strings

#if defined(__SSE2__)
#include "x86/byte_span_head.h"
#else
namespace strings {

// The length of the run of the class at the start of text, at most limit.
template <SpanClass Class>
std::size_t Span(const char *text, std::size_t limit)
{
    return SpanByBytes<Class>(text, limit);
}

// Whether the text is of the class up to its terminator.
template <SpanClass Class>
bool AllInClass(const char *text)
{
    return text[Span<Class>(text, kUnlimitedSpan)] == '\0';
}

}  // namespace strings
#endif

namespace strings {

inline std::size_t SpanOfDigits(const char *text)
{
    return Span<SpanClass::kDigits>(text, kUnlimitedSpan);
}

inline bool IsAllBlanks(const char *text)
{
    return AllInClass<SpanClass::kBlanks>(text);
}

// The blanks that a strip passes over are few, and the names and fields
// that a copy takes mostly end within the byte loop's bytes: measured, the
// blocks gained them nothing, and lost where the text was written just
// before (a load wider than those writes waits for them).
inline std::size_t SpanOfSpacesAndTabs(const char *text)
{
    return SpanByBytes<SpanClass::kSpacesAndTabs>(text, kUnlimitedSpan);
}

inline std::size_t SpanOfPlainBytes(const char *text, std::size_t limit)
{
    return SpanByBytes<SpanClass::kPlainBytes>(text, limit);
}

}  // namespace strings
