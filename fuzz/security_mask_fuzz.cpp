// Mask letters: a mask maps to the letter of its highest bit and back to that
// bit alone; any character maps to the bit its code names modulo 32.
#include <string>

#include "fuzz_input.h"
#include "morvex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    if (size < 3)
        return 0;
    const unsigned short mask = static_cast<unsigned short>(bytes[0] | bytes[1] << 8);
    const char letter = static_cast<char>(bytes[2]);
    const std::string input(reinterpret_cast<const char *>(bytes), 3);

    int highest = -1;
    for (unsigned v = mask; v != 0; v >>= 1)
        ++highest;
    const char got = UtlSecMapMaskToChar(mask);
    fuzz::Require(got == (mask == 0 ? '*' : static_cast<char>('A' + highest)),
                  "a mask maps to the letter of its highest bit", input);
    const unsigned short back = UtlSecMapCharToMask(got);
    fuzz::Require(back == (mask == 0 ? 0 : 1u << highest), "the letter maps back to that bit alone",
                  input);

    const unsigned shift = (static_cast<unsigned char>(letter) - 0x41u) & 31u;
    const unsigned short want = letter == '*' ? 0 : static_cast<unsigned short>(1u << shift);
    fuzz::Require(UtlSecMapCharToMask(letter) == want, "a character maps to bit (code - 0x41) mod 32",
                  input);
    return 0;
}
