// Which byte-span routes this process may run on x86: the vector ones only
// where the processor has the instructions and the system saves the
// registers, as for the checksum.
#include <atomic>

#include "byte_span_routes_x86.h"
#include "platform/os.h"

namespace strings {

namespace {

constinit const SpanRoutes *const kRoutes[] = {&kPlainSpanRoutes, &kSse2SpanRoutes,
                                               &kAvx2SpanRoutes};

// Worked out on first use; threads that race here all find the same.
constinit std::atomic<int> usable{0};

}  // namespace

int UsableSpanRouteCount(const platform::VectorFeatures &usable)
{
    if (!usable.sse2)
        return 1;
    return usable.avx2 ? 3 : 2;
}

std::span<const SpanRoutes *const> UsableSpanRoutes()
{
    int count = usable.load(std::memory_order_relaxed);
    if (count == 0) {
        count = UsableSpanRouteCount(platform::UsableVectorFeatures());
        usable.store(count, std::memory_order_relaxed);
    }
    return {kRoutes, static_cast<std::size_t>(count)};
}

}  // namespace strings
