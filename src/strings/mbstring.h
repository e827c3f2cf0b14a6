// The multibyte string routines and _splitpath of the C runtime, as the
// library relies on them. Both builds use these versions, so the two
// behave alike; only the lead-byte test differs (see os.h). They keep the
// runtime's names in a namespace of their own, apart from the runtime's
// declarations and from the platform layer they stand on.
#pragma once

#include <cstddef>

namespace strings {

// Where a _mbstok sequence stands. The caller keeps it on its own stack, so
// a split never touches state shared with other calls or threads.
struct TokenContext {
    char *next = nullptr;
};

char *_mbstok(char *text, const char *delimiters, TokenContext &context);
const char *_mbschr(const char *text, unsigned int c);
int _mbscmp(const char *a, const char *b);
char *_mbsupr(char *text);
int _mbsnicmp(const char *a, const char *b, std::size_t count);
char *_mbsnbcpy(char *dst, const char *src, std::size_t count);
char *_mbsnbcat(char *dst, const char *src, std::size_t count);
std::size_t _mbscspn(const char *text, const char *set);
std::size_t _mbsspn(const char *text, const char *set);

// The copy that _mbsnbcpy and _mbsnbcat make: at most count bytes of src
// into dst, never half a two-byte character, without a terminator; returns
// how many bytes it copied.
std::size_t CopyWholeChars(char *dst, const char *src, std::size_t count);

// Inline, since the checks and the parser ask them for every byte of a text.
constexpr int _ismbcspace(unsigned int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr int _ismbcdigit(unsigned int c)
{
    return c >= '0' && c <= '9';
}

inline int _ismbcalnum(unsigned int c)
{
    return _ismbcdigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A byte of the caller's text as the library hands it to the character
// routines: widened as a signed byte, as the Windows compilers widen a
// plain char, so that bytes from 0x80 up arrive as codes above 0xFF on
// every build, arm64 and s390x included, where a plain char is unsigned.
// Such a code matches no single-byte character and is never blank.
constexpr unsigned int SignExtended(char byte)
{
    return static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(byte)));
}

constexpr bool IsBlankByte(char byte)
{
    return _ismbcspace(SignExtended(byte)) != 0;
}

constexpr bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The runtime's part sizes, terminator included.
constexpr std::size_t kMaxDrive = 3;
constexpr std::size_t kMaxDir = 256;
constexpr std::size_t kMaxFname = 256;
constexpr std::size_t kMaxExt = 256;

// Where the four parts of a path lie, with their full lengths; _splitpath
// copies them out cut to the part sizes above.
struct PathParts {
    const char *drive;
    std::size_t driveLength;
    const char *dir;
    std::size_t dirLength;
    const char *name;
    std::size_t nameLength;
    const char *ext;
    std::size_t extLength;
};

PathParts SplitPathParts(const char *path);
void _splitpath(const char *path, char *drive, char *dir, char *name, char *ext);

}  // namespace strings
