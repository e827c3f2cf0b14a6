// The vector routes of x86 processors, each in a file built for its own
// instruction set: they may run only where the processor has it and the
// system saves its registers.
#pragma once

#include "strings/byte_span_routes.h"

namespace platform {
struct VectorFeatures;
}

namespace strings {

extern const SpanRoutes kSse2SpanRoutes;
extern const SpanRoutes kAvx2SpanRoutes;

// How many of the routes, the plain loops first, the vector features
// `usable` let this process run.
int UsableSpanRouteCount(const platform::VectorFeatures &usable);

}  // namespace strings
