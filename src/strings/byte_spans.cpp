#include "byte_spans.h"

#include "byte_span_routes.h"
#include "mbstring.h"

namespace platform {

namespace {

bool IsDigitByte(unsigned char byte)
{
    return _ismbcdigit(byte) != 0;
}

bool IsBlankByte(unsigned char byte)
{
    return _ismbcspace(byte) != 0;
}

bool IsSpaceOrTab(unsigned char byte)
{
    return byte == ' ' || byte == '\t';
}

bool IsPlainByte(unsigned char byte)
{
    return byte != 0 && byte < 0x80;
}

template <bool (*InClass)(unsigned char)>
std::size_t PlainSpan(const char *text, std::size_t limit)
{
    std::size_t i = 0;
    while (i < limit && InClass(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// Texts up to this length never leave the plain loop: a vector route pays
// for its choice and its alignment only where there is more to cross.
constexpr std::size_t kHead = 17;

template <bool (*InClass)(unsigned char), SpanRoutine SpanRoutes::*Route>
std::size_t Span(const char *text, std::size_t limit)
{
    const std::size_t head = PlainSpan<InClass>(text, limit < kHead ? limit : kHead);
    if (head < kHead)
        return head;
    const SpanRoutes &chosen = *UsableSpanRoutes().back();
    return kHead + (chosen.*Route)(text + kHead, limit - kHead);
}

constexpr std::size_t kUnlimited = ~std::size_t{0};

}  // namespace

constinit const SpanRoutes kPlainSpanRoutes = {
    "plain loops",
    PlainSpan<IsDigitByte>,
    PlainSpan<IsBlankByte>,
    PlainSpan<IsSpaceOrTab>,
    PlainSpan<IsPlainByte>,
};

std::size_t SpanOfDigits(const char *text)
{
    return Span<IsDigitByte, &SpanRoutes::digits>(text, kUnlimited);
}

std::size_t SpanOfBlanks(const char *text)
{
    return Span<IsBlankByte, &SpanRoutes::blanks>(text, kUnlimited);
}

std::size_t SpanOfSpacesAndTabs(const char *text)
{
    return Span<IsSpaceOrTab, &SpanRoutes::spacesAndTabs>(text, kUnlimited);
}

std::size_t SpanOfPlainBytes(const char *text, std::size_t limit)
{
    return Span<IsPlainByte, &SpanRoutes::plainBytes>(text, limit);
}

}  // namespace platform
