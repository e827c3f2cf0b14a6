// The translation of text mode on Linux, on a block just read.
#pragma once

#include <cstddef>

#include "platform/os.h"

namespace platform {

// The bytes text mode acts on.
constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kCtrlZ = 0x1A;

// The widest registers, in bytes, that the translation may use here: on
// x86 64 where the processor has the byte compress of AVX-512 (VBMI2) and
// the system saves its registers, 32 where it has AVX2, 16 where it has
// SSE2; 0 on a processor without register loops.
int TextModeWidth();

#if defined(__x86_64__) || defined(__i386__)
// The same choice for any set of usable features, so that it can be
// checked for processors other than the one at hand.
int TextModeWidthFor(const VectorFeatures &usable);
#endif

// Turns each CR LF within bytes[0..count) into LF, in place, up to the
// first Ctrl-Z (0x1A), and returns the count that remains; width is
// TextModeWidth() or a narrower one that it allows (0 is byte by byte).
// endedByCtrlZ tells whether a Ctrl-Z cut the block short. A CR in the last
// byte stays: its partner, if any, is in the next block.
std::size_t DropCrBeforeLf(unsigned char *bytes, std::size_t count, int width,
                           bool &endedByCtrlZ);

// The two halves of the translation. The plain loop over bytes[from..to) of
// a block of count bytes, writing to out from written on; and this
// processor's register loops, which take whole pieces from reached on while
// no piece holds a Ctrl-Z, move reached past them, and hand a crowded piece
// to the plain loop. Both return where the output has got to.
std::size_t DropCrBeforeLfPlain(const unsigned char *bytes, std::size_t from, std::size_t to,
                                std::size_t count, unsigned char *out, std::size_t written);
std::size_t DropCrBeforeLfInRegisters(const unsigned char *bytes, std::size_t &reached,
                                      std::size_t count, unsigned char *out, int width,
                                      std::size_t written);

}  // namespace platform
