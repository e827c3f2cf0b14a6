// How the text routines hand a byte of the caller's text to the runtime's
// character routines.
#pragma once

#include "strings/mbstring.h"

// A plain char is signed on the platform, so the runtime receives bytes from
// 0x80 up as negative codes: they match no single-byte character and are
// never blank.
inline unsigned int SignExtended(char byte)
{
    return static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(byte)));
}

inline bool IsBlankByte(char byte)
{
    return strings::_ismbcspace(SignExtended(byte)) != 0;
}
