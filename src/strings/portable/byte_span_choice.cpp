// Processors without vector routes of their own run the plain loops.
#include "strings/byte_span_routes.h"

namespace strings {

namespace {

constinit const SpanRoutes *const kRoutes[] = {&kPlainSpanRoutes};

}  // namespace

std::span<const SpanRoutes *const> UsableSpanRoutes()
{
    return kRoutes;
}

}  // namespace strings
