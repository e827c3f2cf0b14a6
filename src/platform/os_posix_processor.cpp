// What the system does with the processor's vector registers, for the
// checksum's choice of routine.
#include <cpuid.h>
#include <immintrin.h>

#include "os_posix_kernel32.h"

namespace {

// The x87 and SSE state, which every x86-64 Linux saves.
constexpr std::uint64_t kLegacyState = 3;

__attribute__((target("xsave"))) std::uint64_t ExtendedControlRegister()
{
    return _xgetbv(0);
}

}  // namespace

namespace platform::kernel32 {

// SSE2 is part of x86-64; no other feature is asked for.
int UTL_CALL IsProcessorFeaturePresent(unsigned int feature)
{
    return feature == PF_XMMI64_INSTRUCTIONS_AVAILABLE;
}

// The kernel turns on OSXSAVE once it manages the extended state itself;
// the enabled components are then in XCR0.
std::uint64_t UTL_CALL GetEnabledXStateFeatures()
{
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE))
        return kLegacyState;
    return ExtendedControlRegister();
}

}  // namespace platform::kernel32
