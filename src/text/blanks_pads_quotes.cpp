#include <cstring>

#include "morvex.h"
#include "strings/mbstring.h"
#include "text/blank_byte.h"

namespace {

bool IsSpaceOrTab(char byte)
{
    return byte == ' ' || byte == '\t';
}

}  // namespace

extern "C" char *UTL_CALL UtlStripBlanks(char *text)
{
    if (text == nullptr)
        return nullptr;
    std::size_t lead = platform::_mbsspn(text, " \t");
    std::size_t length = std::strlen(text);
    if (lead == length) {
        text[0] = '\0';
        return text;
    }
    std::size_t end = length;
    while (IsSpaceOrTab(text[end - 1]))
        --end;
    // Low to high, so the overlapping source is read before it is overwritten.
    if (lead != 0)
        for (std::size_t i = lead; i < end; ++i)
            text[i - lead] = text[i];
    text[end - lead] = '\0';
    return text;
}

extern "C" int UTL_CALL UtlIsBlankStr(const char *text)
{
    if (text == nullptr)
        return 0;
    const char *p = text;
    while (*p != '\0' && IsBlankByte(*p))
        ++p;
    return *p == '\0' ? 1 : 0;
}

extern "C" char *UTL_CALL UtlPadStr(char *text, unsigned int length, char pad)
{
    if (text == nullptr)
        return nullptr;
    for (std::size_t i = std::strlen(text); i < length; ++i)
        text[i] = pad;
    text[length] = '\0';
    return text;
}

extern "C" void UTL_CALL UtlStripQuotesStr(char *text)
{
    if (text == nullptr || text[0] != '"')
        return;
    std::size_t length = std::strlen(text);
    if (length < 2 || text[length - 1] != '"')
        return;
    for (std::size_t i = 1; i + 1 < length; ++i)
        text[i - 1] = text[i];
    text[length - 2] = '\0';
}
