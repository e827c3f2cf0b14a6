// Linux on arm64: the kernel says in the hardware capabilities of the
// process what the processor has, and saves the SIMD registers of every task.
#include <asm/hwcap.h>
#include <sys/auxv.h>

#include "platform/os.h"

namespace platform {

VectorFeatures UsableVectorFeatures()
{
    VectorFeatures usable{};
    usable.pmull = (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0;
    return usable;
}

}  // namespace platform
