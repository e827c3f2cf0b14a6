// What an x86 processor itself reports about its vector instructions, before
// the system has its say. Both builds for x86 read it here; each then adds
// what its system tells about the registers it saves.
#pragma once

#include <cstdint>

#include "platform/os.h"

namespace platform::x86 {

struct Instructions {
    bool sse2;
    bool pclmul;
    bool avx;
    bool avx2;
    bool popcnt;
    bool vpclmulqdq;
    bool osxsave;  // the system manages the extended state: XCR0 can be read
};

Instructions ProcessorInstructions();

// The state components that the system has enabled (XCR0); only where
// osxsave is set.
std::uint64_t EnabledStateComponents();

// The features a processor with these instructions offers, given whether
// the system saves its 256-bit registers.
VectorFeatures FeaturesOf(const Instructions &has, bool ymmSaved);

constexpr std::uint64_t kSseState = 2;
constexpr std::uint64_t kAvxState = 4;

}  // namespace platform::x86
