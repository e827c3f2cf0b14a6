// The classes of bytes whose runs the byte spans measure.
#pragma once

namespace strings {

enum class SpanClass {
    kDigits,         // "0" to "9", the single bytes _ismbcdigit takes for digits
    kBlanks,         // space, tab, LF, VT, FF, CR: those _ismbcspace takes for white space
    kSpacesAndTabs,  // space and tab
    kPlainBytes,     // 0x01 to 0x7F: bytes that are a character each
};
constexpr int kSpanClasses = 4;

}  // namespace strings
