#include <cstring>

#include "morvex.h"
#include "strings/mbstring.h"

namespace {
constexpr std::size_t kNameMax = 32;
constexpr std::size_t kDataMax = 255;
}  // namespace

extern "C" void UTL_CALL UtlBuildBlock(const char *name, const char *data, char *block)
{
    if (block == nullptr)
        return;
    // What appending the name, "|" and the data to an empty block gives,
    // without looking for the block's end before each piece.
    std::size_t at = strings::CopyWholeChars(block, name != nullptr ? name : "", kNameMax);
    block[at++] = '|';
    at += strings::CopyWholeChars(block + at, data != nullptr ? data : "", kDataMax);
    block[at] = '\0';
}

extern "C" void UTL_CALL UtlSplitBlock(const char *block, char *name, char *data)
{
    if (name == nullptr && data == nullptr)
        return;
    if (block == nullptr) {
        if (name != nullptr)
            name[0] = '\0';
        if (data != nullptr)
            data[0] = '\0';
        return;
    }
    std::size_t copied = 0;
    const char *p = block;
    while (*p != '\0') {
        if (*p == '|') {
            ++p;
            break;
        }
        // Bytes past the limit are dropped, yet the scan goes on, since the data starts only
        // behind the bar.
        if (name != nullptr && copied < kNameMax)
            name[copied++] = *p;
        ++p;
    }
    if (name != nullptr)
        name[copied] = '\0';
    // Later bars stay in the data; without a bar, p rests on the terminator and the data comes out
    // empty.
    if (data != nullptr)
        std::strcpy(data, p);
}
