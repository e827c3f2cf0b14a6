// The two system settings that the Linux platform layer fixes but that the
// Windows build takes from the machine: the lead bytes of the ANSI code page
// and the system locale's decimal separator. In the fuzz programs each input
// chooses them for itself, through its first bytes, so the double-byte steps
// of the string routines and the locale check's other separators run too.
// The decimal separator reaches the library as a locale named in the
// environment, which the locale entries of the Linux table of system calls
// answer; the lead bytes, for which the Linux layer makes no call, through
// the service of fuzz/platform/ linked in place of the Linux one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Takes the code page from the input's first byte (none: single-byte) and
// returns how many bytes it took: 0 or 1.
std::size_t ChooseCodePage(const std::uint8_t *bytes, std::size_t size);

// Takes the decimal separator from the input's first byte (none: '.'); a
// zero byte stands for a locale whose separator is empty.
std::size_t ChooseDecimalSeparator(const std::uint8_t *bytes, std::size_t size);

// The settings in force, as the platform services answer them.
bool IsLeadByte(unsigned char byte);
char DecimalSeparator();

// The name of the chosen code page, for a failure message.
const char *CodePageName();

// Bytes of the character that starts at text[at], counted the way the
// library's string routines count them: a lead byte and the byte after it,
// unless the text ends there.
std::size_t CharLength(const std::string &text, std::size_t at);

// The longest start of text of at most count bytes that cuts no character.
std::string WholeChars(const std::string &text, std::size_t count);

}  // namespace fuzz
