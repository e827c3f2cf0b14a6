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
    bool avx512f;
    bool avx512bw;
    bool avx512vbmi2;
    bool osxsave;         // the system manages the extended state: XCR0 can be read
    bool zmmLowersClock;  // one of the processors named in processor.cpp
};

Instructions ProcessorInstructions();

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

constexpr std::uint64_t kSseState = 2;
constexpr std::uint64_t kAvxState = 4;
// The opmask registers, the upper halves of ZMM0-15, and ZMM16-31.
constexpr std::uint64_t kAvx512State = 0xE0;

}  // namespace platform::x86
