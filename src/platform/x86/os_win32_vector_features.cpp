// Vector registers are usable only when the system saves them on a task
// switch. The oldest systems that load the library save neither the 128-bit
// nor the 256-bit ones and lack both queries, so the queries are looked up
// by name.
#include "platform/os.h"
#include "platform/os_win32_system_calls.h"
#include "processor.h"

namespace platform {

using win32::systemCalls;

VectorFeatures UsableVectorFeatures()
{
    bool xmmSaved = false;
    DWORD64 enabled = 0;
    HMODULE kernel = systemCalls.LoadLibraryA("KERNEL32.DLL");
    if (kernel != nullptr) {
        auto isPresent = reinterpret_cast<win32::IsProcessorFeaturePresentProc>(
            reinterpret_cast<void *>(systemCalls.GetProcAddress(kernel, "IsProcessorFeaturePresent")));
        auto xstate = reinterpret_cast<win32::GetEnabledXStateFeaturesProc>(
            reinterpret_cast<void *>(systemCalls.GetProcAddress(kernel, "GetEnabledXStateFeatures")));
        xmmSaved = isPresent != nullptr && isPresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
        if (xmmSaved && xstate != nullptr)
            enabled = xstate();
        systemCalls.FreeLibrary(kernel);
    }
    // A system that saves the vector state runs on a processor that has the
    // identification instruction.
    if (!xmmSaved)
        return VectorFeatures{};
    const x86::Instructions has = x86::ProcessorInstructions();
    return x86::FeaturesOf(has, x86::SavedRegistersOf(has, [enabled] { return enabled; }));
}

}  // namespace platform
