#include "names/name_validation.h"

#include <cstring>

#include "morvex.h"
#include "names/path_forms.h"
#include "strings/mbstring.h"

namespace {

const char kNamePunctuation[] = " _^$~!#%&-{}()@'`+,;=[].";

const char *const kReservedNames[] = {
    "CLOCK$", "CON", "AUX", "COM1", "COM2", "COM3", "COM4",
    "LPT1", "LPT2", "LPT3", "LPT4", "NUL", "PRN",
};

constexpr std::size_t kLongestReservedName = 6;

// Every code above 'W' passes the character test unasked: '\', '|', DEL
// and every byte from 0x80 up among them.
constexpr unsigned short kLastTestedCode = 'W';

unsigned short NameCharCode(char byte)
{
    return static_cast<unsigned short>(strings::SignExtended(byte));
}

bool AllNameChars(const char *text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (!IsValidNameChar(NameCharCode(text[i])))
            return false;
    return true;
}

// Copies length bytes of text and terminates; the caller has checked that
// they fit.
void CopyPart(char *out, const char *text, std::size_t length)
{
    std::memcpy(out, text, length);
    out[length] = '\0';
}

}  // namespace

// Any one of the three tests admits the character, so the cheapest goes
// first: it alone settles lower-case letters and every byte from 0x80 up.
int IsValidNameChar(unsigned short c)
{
    if (c > kLastTestedCode || strings::_ismbcalnum(c))
        return 1;
    return strings::_mbschr(kNamePunctuation, c) != nullptr ? 1 : 0;
}

extern "C" int UTL_CALL UtlBaseFilenameValid(const char *name)
{
    if (name == nullptr)
        return 0;
    // The character test and the copy for the reserved-name check share
    // one pass; a name too long for the copy is refused.
    char upper[kPathBufferSize];
    std::size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        if (length == kMaxPath || !IsValidNameChar(NameCharCode(name[length])))
            return 0;
        upper[length] = name[length];
    }
    // Only a name as short as a reserved one can equal it.
    if (length > kLongestReservedName)
        return 1;
    upper[length] = '\0';
    strings::_mbsupr(upper);
    for (const char *reserved : kReservedNames)
        if (strings::_mbscmp(upper, reserved) == 0)
            return 0;
    return 1;
}

extern "C" int UTL_CALL UtlFilenameValid(const char *path)
{
    if (path == nullptr)
        return 0;
    strings::PathParts parts = strings::SplitPathParts(path);
    if (parts.nameLength + parts.extLength > kMaxPath)
        return 0;
    char base[kPathBufferSize];
    CopyPart(base, parts.name, parts.nameLength);
    if (!UtlBaseFilenameValid(base))
        return 0;
    if (parts.extLength != 0 && !AllNameChars(parts.ext + 1, parts.extLength - 1))
        return 0;
    return 1;
}

extern "C" int UTL_CALL UtlDirNameValid(const char *path)
{
    if (path == nullptr)
        return 0;
    std::size_t length = std::strlen(path);
    if (length > kMaxPath)
        return 0;
    const bool hasDrive = path[0] != '\0' && path[1] == ':';
    const char *components = hasDrive && length >= 3 ? path + 2 : path;
    char copy[kPathBufferSize];
    std::strcpy(copy, components);

    strings::TokenContext context;
    for (char *component = strings::_mbstok(copy, "/\\", context); component != nullptr;
         component = strings::_mbstok(nullptr, "/\\", context)) {
        strings::PathParts piece = strings::SplitPathParts(component);
        if (piece.nameLength + piece.extLength + 1 > kMaxPath)
            return 0;
        // A component's extension, from its last '.', counts towards its
        // length but is never judged by its characters: only the text before
        // it goes to the file-name test, which splits that once more at its
        // own last '.'. So x.a*b passes as a component and a*b.x does not,
        // as callers of the library have always found.
        char base[kPathBufferSize];
        CopyPart(base, piece.name, piece.nameLength);
        if (!UtlFilenameValid(base))
            return 0;
    }
    return 1;
}
