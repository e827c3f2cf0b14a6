// Linux on arm64: the kernel says in the hardware capabilities of the
// process what the processor has, and saves the SIMD registers of every task.
#include <asm/hwcap.h>
#include <sys/auxv.h>

#include "platform/os.h"
#include "platform/os_posix_system_calls.h"

using platform::posix::systemCalls;

namespace platform {

VectorFeatures UsableVectorFeatures()
{
    VectorFeatures usable{};
    usable.pmull = (systemCalls.getauxval(AT_HWCAP) & HWCAP_PMULL) != 0;
    return usable;
}

}  // namespace platform
