#include "morvex.h"

namespace {

// Bit n of a mask is named by the letter 'A' + n; the empty mask by '*'.
constexpr unsigned int kBitZeroLetter = 'A';

}  // namespace

extern "C" char UTL_CALL UtlSecMapMaskToChar(unsigned short mask)
{
    if (mask == 0)
        return '*';
    int highestBit = -1;
    for (unsigned int rest = mask; rest != 0; rest >>= 1)
        ++highestBit;
    return static_cast<char>(kBitZeroLetter + highestBit);
}

extern "C" unsigned short UTL_CALL UtlSecMapCharToMask(char letter)
{
    if (letter == '*')
        return 0;
    // Only the low five bits of the distance from 'A' count, so lower case
    // maps like upper case and every other byte still gives a defined mask.
    unsigned int shift = (static_cast<unsigned char>(letter) - kBitZeroLetter) & 31u;
    return static_cast<unsigned short>(1u << shift);
}
