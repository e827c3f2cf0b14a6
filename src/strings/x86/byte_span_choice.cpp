// Which byte-span routes this process may run on x86: the vector ones only
// where the processor has the instructions and the system saves the
// registers, as for the checksum.
#include <cpuid.h>

#include <atomic>

#include "byte_span_routes_x86.h"
#include "platform/os.h"

namespace platform {

namespace {

constinit const SpanRoutes *const kRoutes[] = {&kPlainSpanRoutes, &kSse2SpanRoutes,
                                               &kAvx2SpanRoutes};

// Worked out on first use; threads that race here all find the same.
constinit std::atomic<int> usable{0};

// The oldest systems that load the library save no vector registers and
// lack both queries.
int UsableCount()
{
    void *kernel = LoadLibraryA("KERNEL32.DLL");
    if (kernel == nullptr)
        return 1;
    auto isPresent = reinterpret_cast<IsProcessorFeaturePresentProc>(
        GetProcAddress(kernel, "IsProcessorFeaturePresent"));
    auto xstate = reinterpret_cast<GetEnabledXStateFeaturesProc>(
        GetProcAddress(kernel, "GetEnabledXStateFeatures"));
    const bool xmm = isPresent != nullptr && isPresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE);
    const bool ymm = xmm && xstate != nullptr && (xstate() & XSTATE_MASK_AVX) != 0;
    FreeLibrary(kernel);
    unsigned int eax, ebx, ecx, edx;
    if (!xmm || !__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(edx & bit_SSE2))
        return 1;
    const bool avx2 = ymm && (ecx & bit_AVX) && (ecx & bit_OSXSAVE) &&
                      __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX2);
    return avx2 ? 3 : 2;
}

}  // namespace

std::span<const SpanRoutes *const> UsableSpanRoutes()
{
    int count = usable.load(std::memory_order_relaxed);
    if (count == 0) {
        count = UsableCount();
        usable.store(count, std::memory_order_relaxed);
    }
    return {kRoutes, static_cast<std::size_t>(count)};
}

}  // namespace platform
