// Vector registers are usable only when the system saves them on a task
// switch. The oldest systems that load the library save neither the 128-bit
// nor the 256-bit ones and lack both queries, so the queries are looked up
// by name.
#include "os.h"
#include "os_win32_system_calls.h"
#include "x86/processor.h"

namespace platform {

using win32::systemCalls;

VectorFeatures UsableVectorFeatures()
{
    bool xmmSaved = false, ymmSaved = false;
    HMODULE kernel = systemCalls.LoadLibraryA("KERNEL32.DLL");
    if (kernel != nullptr) {
        auto isPresent = reinterpret_cast<win32::IsProcessorFeaturePresentProc>(
            reinterpret_cast<void *>(systemCalls.GetProcAddress(kernel, "IsProcessorFeaturePresent")));
        auto xstate = reinterpret_cast<win32::GetEnabledXStateFeaturesProc>(
            reinterpret_cast<void *>(systemCalls.GetProcAddress(kernel, "GetEnabledXStateFeatures")));
        xmmSaved = isPresent != nullptr && isPresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
        ymmSaved = xmmSaved && xstate != nullptr && (xstate() & XSTATE_MASK_AVX) != 0;
        systemCalls.FreeLibrary(kernel);
    }
    // A system that saves the vector state runs on a processor that has the
    // identification instruction.
    if (!xmmSaved)
        return VectorFeatures{};
    const x86::Instructions has = x86::ProcessorInstructions();
    return x86::FeaturesOf(has, ymmSaved && has.avx && has.osxsave);
}

}  // namespace platform
