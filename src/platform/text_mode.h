// The translation of text mode on Linux, on a block just read.
#pragma once

#include <cstddef>

namespace platform {

// The widest registers, in bytes, that the translation may use here: 32
// where the processor has AVX2 and the system saves its registers, else 16.
int TextModeWidth();

// Turns each CR LF within bytes[0..count) into LF, in place, up to the
// first Ctrl-Z (0x1A), and returns the count that remains; width is 16 or
// TextModeWidth(). endedByCtrlZ tells whether a Ctrl-Z cut the block short.
// A CR in the last byte stays: its partner, if any, is in the next block.
std::size_t DropCrBeforeLf(unsigned char *bytes, std::size_t count, int width,
                           bool &endedByCtrlZ);

}  // namespace platform
