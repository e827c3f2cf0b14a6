#include <cpuid.h>

#include <atomic>

#include "crc16.h"
#include "crc16_fast.h"
#include "platform/os.h"

namespace {

using Routine = std::uint16_t (*)(std::uint16_t, const void *, std::int32_t);

// Chosen on first use. Threads that race here all choose the same routine.
constinit std::atomic<Routine> chosen{nullptr};

struct VectorState {
    bool xmm;
    bool ymm;
};

// Vector registers are usable only when the system saves them on a task
// switch; the oldest systems that load the library do not, and have neither
// entry point.
VectorState EnabledVectorState()
{
    VectorState state{false, false};
    void *kernel = platform::LoadLibraryA("KERNEL32.DLL");
    if (kernel == nullptr)
        return state;
    auto isPresent = reinterpret_cast<platform::IsProcessorFeaturePresentProc>(
        platform::GetProcAddress(kernel, "IsProcessorFeaturePresent"));
    auto xstate = reinterpret_cast<platform::GetEnabledXStateFeaturesProc>(
        platform::GetProcAddress(kernel, "GetEnabledXStateFeatures"));
    state.xmm = isPresent != nullptr && isPresent(platform::PF_XMMI64_INSTRUCTIONS_AVAILABLE);
    state.ymm = state.xmm && xstate != nullptr && (xstate() & platform::XSTATE_MASK_AVX) != 0;
    platform::FreeLibrary(kernel);
    return state;
}

Routine Choose()
{
    switch (Crc16FoldWidth()) {
    case 256:
        return Crc16UpdateFold256;
    case 128:
        return Crc16UpdateFold128;
    default:
        return Crc16UpdateSlicing;
    }
}

}  // namespace

int Crc16FoldWidth()
{
    // Asked first: a system that saves the vector state runs on a processor
    // that has the identification instruction.
    VectorState system = EnabledVectorState();
    unsigned int eax, ebx, ecx, edx;
    if (!system.xmm || !__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    if (!(edx & bit_SSE2) || !(ecx & bit_PCLMUL))
        return 0;
    bool avx = (ecx & bit_AVX) && (ecx & bit_OSXSAVE);
    if (system.ymm && avx && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) &&
        (ebx & bit_AVX2) && (ecx & bit_VPCLMULQDQ))
        return 256;
    return 128;
}

std::uint16_t Crc16UpdateFast(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    Routine routine = chosen.load(std::memory_order_relaxed);
    if (routine == nullptr) {
        routine = Choose();
        chosen.store(routine, std::memory_order_relaxed);
    }
    return routine(crc, bytes, count);
}
