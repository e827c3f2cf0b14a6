#include "mbstring.h"

#include <cstdint>
#include <cstring>

#include "byte_spans.h"
#include "platform/os.h"

namespace strings {
namespace {

// Bytes in the character at p: two for a lead byte with its trail byte.
// No code page has a lead byte below 0x80, so plain ASCII text never asks
// the platform, which costs a call into the kernel per byte on Windows.
std::size_t CharLength(const char *p)
{
    const auto byte = static_cast<unsigned char>(p[0]);
    return byte >= 0x80 && platform::IsLeadByte(byte) && p[1] != '\0' ? 2 : 1;
}

// Lead byte 0x81 with trail byte 0x40 gives 0x8140. One-byte characters stay below 0x100, so the
// two kinds never compare equal.
unsigned int CharCode(const char *p)
{
    const unsigned char *u = reinterpret_cast<const unsigned char *>(p);
    return CharLength(p) == 2 ? (static_cast<unsigned int>(u[0]) << 8) | u[1] : u[0];
}

bool InSet(const char *p, const char *set)
{
    unsigned int code = CharCode(p);
    for (const char *s = set; *s != '\0'; s += CharLength(s))
        if (CharCode(s) == code)
            return true;
    return false;
}

// Only ASCII letters fold, and to upper case, so '_' (0x5F) sorts after letters of either case.
unsigned int FoldCase(unsigned int code)
{
    return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
}

void CopyPart(char *out, std::size_t capacity, const char *from, std::size_t length)
{
    if (out == nullptr)
        return;
    // The capacity counts the terminator: 256 leaves 255 bytes for text.
    std::size_t n = CopyWholeChars(out, from, length < capacity - 1 ? length : capacity - 1);
    out[n] = '\0';
}

unsigned int SameCase(unsigned int code)
{
    return code;
}

// Compares at most count characters of a and b, each code through Fold.
template <unsigned int (*Fold)(unsigned int)>
int CompareChars(const char *a, const char *b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned int ca = Fold(CharCode(a));
        unsigned int cb = Fold(CharCode(b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        a += CharLength(a);
        b += CharLength(b);
    }
    return 0;
}

}  // namespace

std::size_t CopyWholeChars(char *dst, const char *src, std::size_t count)
{
    // Bytes below 0x80 are a character each; the rest goes character by
    // character.
    std::size_t i = SpanOfPlainBytes(src, count);
    std::memcpy(dst, src, i);
    while (i < count && src[i] != '\0') {
        std::size_t n = CharLength(src + i);
        // A two-byte character that would cross the limit is left out whole: with count 3, two
        // letters and such a character copy 2 bytes.
        if (i + n > count)
            break;
        for (std::size_t k = 0; k < n; ++k)
            dst[i + k] = src[i + k];
        i += n;
    }
    return i;
}

// The first call passes the text, later ones null to go on from the context. Tokens are cut in
// place, so the text must be writable.
char *_mbstok(char *text, const char *delimiters, TokenContext &context)
{
    char *p = text != nullptr ? text : context.next;
    if (p == nullptr)
        return nullptr;
    while (*p != '\0' && InSet(p, delimiters))
        p += CharLength(p);
    if (*p == '\0') {
        // Staying on the terminator makes further calls with null return null too.
        context.next = p;
        return nullptr;
    }
    char *token = p;
    while (*p != '\0' && !InSet(p, delimiters))
        p += CharLength(p);
    if (*p != '\0') {
        // The length is taken before the bytes are cleared, since a cleared lead byte would count
        // as one.
        std::size_t n = CharLength(p);
        for (std::size_t k = 0; k < n; ++k)
            p[k] = '\0';
        p += n;
    }
    context.next = p;
    return token;
}

const char *_mbschr(const char *text, unsigned int c)
{
    for (const char *p = text; *p != '\0'; p += CharLength(p))
        if (CharCode(p) == c)
            return p;
    // The loop stops before the terminator, so a search for 0 is answered here.
    return c == 0 ? text + std::strlen(text) : nullptr;
}

int _mbscmp(const char *a, const char *b)
{
    return CompareChars<SameCase>(a, b, SIZE_MAX);
}

char *_mbsupr(char *text)
{
    for (char *p = text; *p != '\0'; p += CharLength(p))
        if (CharLength(p) == 1 && *p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - ('a' - 'A'));
    return text;
}

int _mbsnicmp(const char *a, const char *b, std::size_t count)
{
    return CompareChars<FoldCase>(a, b, count);
}

char *_mbsnbcpy(char *dst, const char *src, std::size_t count)
{
    std::size_t i = CopyWholeChars(dst, src, count);
    // Fills up to count with zeros; when the copy takes all count bytes, no terminator is written.
    for (; i < count; ++i)
        dst[i] = '\0';
    return dst;
}

// Needs room in dst for its present text, count bytes more and the terminator.
char *_mbsnbcat(char *dst, const char *src, std::size_t count)
{
    char *end = dst + std::strlen(dst);
    end[CopyWholeChars(end, src, count)] = '\0';
    return dst;
}

std::size_t _mbscspn(const char *text, const char *set)
{
    const char *p = text;
    while (*p != '\0' && !InSet(p, set))
        p += CharLength(p);
    // The result is an offset in bytes, so a two-byte character adds 2.
    return static_cast<std::size_t>(p - text);
}

std::size_t _mbsspn(const char *text, const char *set)
{
    const char *p = text;
    while (*p != '\0' && InSet(p, set))
        p += CharLength(p);
    return static_cast<std::size_t>(p - text);
}

PathParts SplitPathParts(const char *path)
{
    PathParts parts{};
    const char *rest = path;
    parts.drive = path;
    if (path[0] != '\0' && path[1] == ':') {
        parts.driveLength = 2;
        rest = path + 2;
    }
    const char *final = rest;
    for (const char *p = rest; *p != '\0'; p += CharLength(p))
        if (IsPathSeparator(*p))
            final = p + 1;
    parts.dir = rest;
    parts.dirLength = static_cast<std::size_t>(final - rest);
    const char *dot = nullptr;
    const char *end = final;
    for (; *end != '\0'; end += CharLength(end))
        if (*end == '.')
            dot = end;
    if (dot == nullptr)
        dot = end;
    parts.name = final;
    parts.nameLength = static_cast<std::size_t>(dot - final);
    parts.ext = dot;
    parts.extLength = static_cast<std::size_t>(end - dot);
    return parts;
}

void _splitpath(const char *path, char *drive, char *dir, char *name, char *ext)
{
    PathParts parts = SplitPathParts(path);
    CopyPart(drive, kMaxDrive, parts.drive, parts.driveLength);
    CopyPart(dir, kMaxDir, parts.dir, parts.dirLength);
    CopyPart(name, kMaxFname, parts.name, parts.nameLength);
    CopyPart(ext, kMaxExt, parts.ext, parts.extLength);
}

}  // namespace strings
