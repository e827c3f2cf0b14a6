// Whether the test program runs under qemu-user: only the program itself
// is emulated there, the tools it starts are not, and some kernel answers
// differ.
#pragma once

namespace support {

#if defined(MORVEX_UNDER_QEMU)
inline constexpr bool kUnderQemu = true;
#else
inline constexpr bool kUnderQemu = false;
#endif

}  // namespace support
