#include "byte_spans.h"

#include "byte_span_routes.h"

namespace strings {

namespace {

template <SpanClass Class>
std::size_t PlainSpan(const char *text, std::size_t limit)
{
    std::size_t i = 0;
    // The limit is tested first, so text[limit] is never read.
    while (i < limit && InSpanClass(Class, static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

}  // namespace

// The order must follow SpanClass, whose value is the index.
constinit const SpanRoutes kPlainSpanRoutes = {
    "plain loops",
    {PlainSpan<SpanClass::kDigits>, PlainSpan<SpanClass::kBlanks>,
     PlainSpan<SpanClass::kSpacesAndTabs>, PlainSpan<SpanClass::kPlainBytes>},
};

std::size_t SpanBeyondHead(SpanClass spanClass, const char *rest, std::size_t limit)
{
    const SpanRoutes &chosen = *UsableSpanRoutes().back();
    return chosen.routines[static_cast<int>(spanClass)](rest, limit);
}

bool AllInClassBeyond(SpanClass spanClass, const char *rest)
{
    return rest[SpanBeyondHead(spanClass, rest, kUnlimitedSpan)] == '\0';
}

}  // namespace strings
