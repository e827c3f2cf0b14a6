// The runs of one class of bytes at the start of a text, which the blank,
// digit and copy loops of the library pass over. No class holds NUL or a
// byte from 0x80 up, and no code page has a lead byte below 0x80, so a run
// never reaches into a double-byte character nor past the terminator: the
// answer is the same in every code page.
#pragma once

#include <cstddef>

namespace platform {

// "0" to "9", the single bytes for which _ismbcdigit is true.
std::size_t SpanOfDigits(const char *text);
// Space, tab, line feed, vertical tab, form feed and carriage return, the
// single bytes for which _ismbcspace is true.
std::size_t SpanOfBlanks(const char *text);
// Space and tab.
std::size_t SpanOfSpacesAndTabs(const char *text);
// 0x01 to 0x7F, at most `limit` of them: bytes that are a character each.
std::size_t SpanOfPlainBytes(const char *text, std::size_t limit);

}  // namespace platform
