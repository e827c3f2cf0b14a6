// Linux on x86: the kernel saves the SSE state of every task; the 256-bit
// and the 512-bit registers only once it has enabled their state in XCR0.
#include "platform/os.h"
#include "processor.h"

namespace platform {

VectorFeatures UsableVectorFeatures()
{
    const x86::Instructions has = x86::ProcessorInstructions();
    return x86::FeaturesOf(has, x86::SavedRegistersOf(has, x86::EnabledStateComponents));
}

}  // namespace platform
