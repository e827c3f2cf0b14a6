// Linux on x86: the kernel saves the SSE state of every task; the 256-bit
// and the 512-bit registers only once it has enabled their state in XCR0.
#include "platform/os.h"
#include "processor.h"

namespace platform {

VectorFeatures UsableVectorFeatures()
{
    const x86::Instructions has = x86::ProcessorInstructions();
    x86::SavedRegisters saved{};
    if (has.avx && has.osxsave) {
        const std::uint64_t enabled = x86::EnabledStateComponents();
        const std::uint64_t ymmState = x86::kSseState | x86::kAvxState;
        saved.ymm = (enabled & ymmState) == ymmState;
        saved.zmm = (enabled & x86::kAvx512State) == x86::kAvx512State;
    }
    return x86::FeaturesOf(has, saved);
}

}  // namespace platform
