// Linux on x86: the kernel saves the SSE state of every task; the 256-bit
// registers only once it has enabled the AVX state in XCR0.
#include "platform/os.h"
#include "processor.h"

namespace platform {

VectorFeatures UsableVectorFeatures()
{
    const x86::Instructions has = x86::ProcessorInstructions();
    const std::uint64_t ymmState = x86::kSseState | x86::kAvxState;
    const bool ymmSaved =
        has.avx && has.osxsave && (x86::EnabledStateComponents() & ymmState) == ymmState;
    return x86::FeaturesOf(has, ymmSaved);
}

}  // namespace platform
