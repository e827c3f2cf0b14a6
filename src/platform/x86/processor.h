// What an x86 processor itself reports about its vector instructions, before
// the system has its say. Both builds for x86 read it here; each then adds
// what its system tells about the registers it saves.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/os.h"

namespace platform::x86 {

struct Instructions {
    bool sse2;
    bool pclmul;
    bool avx;
    bool avx2;
    bool popcnt;
    bool vpclmulqdq;
    bool avx512f;
    bool avx512bw;
    bool avx512vbmi2;
    bool osxsave;         // the system manages the extended state: XCR0 can be read
    bool zmmLowersClock;  // one of the processors named in processor.cpp
};

Instructions ProcessorInstructions();

// Whether the processor of this maker (cpuid's "GenuineIntel") and this
// signature (family, model and stepping as cpuid leaf 1 gives them) lowers
// its clock for a while after 512-bit work.
bool LowersClockForZmm(std::string_view vendor, unsigned int signature);

// The state components that the system has enabled (XCR0); only where
// osxsave is set.
std::uint64_t EnabledStateComponents();

// Which register files the system saves on a task switch.
struct SavedRegisters {
    bool ymm;  // the 256-bit registers
    bool zmm;  // the 512-bit registers and the opmask registers
};

// The features a processor with these instructions offers, given the
// registers that the system saves.
VectorFeatures FeaturesOf(const Instructions &has, SavedRegisters saved);

// State components, as XCR0 and the systems' own words lay them out.
constexpr std::uint64_t kSseState = 2;
constexpr std::uint64_t kAvxState = 4;
// The opmask registers, the upper halves of ZMM0-15, and ZMM16-31.
constexpr std::uint64_t kAvx512State = 0xE0;

// The registers that a system saves, from the state components it has
// enabled as `readEnabled` returns them. A processor without AVX has none to
// save, and one without osxsave would fault on the read, so there it is not
// called. A register file counts only with all of its components.
template <typename ReadEnabled>
SavedRegisters SavedRegistersOf(const Instructions &has, ReadEnabled readEnabled)
{
    if (!has.avx || !has.osxsave)
        return {};
    const std::uint64_t enabled = readEnabled();
    constexpr std::uint64_t ymmState = kSseState | kAvxState;
    return {.ymm = (enabled & ymmState) == ymmState,
            .zmm = (enabled & kAvx512State) == kAvx512State};
}

}  // namespace platform::x86
