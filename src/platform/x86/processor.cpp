/*
 * Reads the processor's identification leaves into flags, and combines those with the caller's
 * answer on saved 256-bit registers into the features that vector code may use.
 */
#include "processor.h"

#include <cpuid.h>
#include <immintrin.h>

namespace platform::x86 {

Instructions ProcessorInstructions()
{
    Instructions found{};
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return found;
    found.sse2 = (edx & bit_SSE2) != 0;
    found.pclmul = (ecx & bit_PCLMUL) != 0;
    found.avx = (ecx & bit_AVX) != 0;
    found.popcnt = (ecx & bit_POPCNT) != 0;
    found.osxsave = (ecx & bit_OSXSAVE) != 0;
    // This overwrites ecx and edx, so leaf 1's flags are taken before it.
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        found.avx2 = (ebx & bit_AVX2) != 0;
        found.vpclmulqdq = (ecx & bit_VPCLMULQDQ) != 0;
    }
    return found;
}

__attribute__((target("xsave"))) std::uint64_t EnabledStateComponents()
{
    return _xgetbv(0);
}

VectorFeatures FeaturesOf(const Instructions &has, bool ymmSaved)
{
    // AVX2 is offered only along with popcnt, since text mode's 32-byte loop uses both.
    return VectorFeatures{.sse2 = has.sse2,
                          .pclmul = has.pclmul,
                          .avx2 = ymmSaved && has.avx2 && has.popcnt,
                          .vpclmul256 = ymmSaved && has.vpclmulqdq,
                          .pmull = false};
}

}  // namespace platform::x86
