#include <cstring>

#include "morvex.h"
#include "strings/byte_spans.h"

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
    // A lead byte is never a space or a tab, so the run is the one _mbsspn
    // measures.
    const std::size_t lead = strings::SpanOfSpacesAndTabs(text);
    if (text[lead] == '\0') {
        text[0] = '\0';
        return text;
    }
    std::size_t end = lead + std::strlen(text + lead);
    while (IsSpaceOrTab(text[end - 1]))
        --end;
    if (lead != 0)
        std::memmove(text, text + lead, end - lead);
    text[end - lead] = '\0';
    return text;
}

extern "C" int UTL_CALL UtlIsBlankStr(const char *text)
{
    if (text == nullptr)
        return 0;
    return strings::IsAllBlanks(text) ? 1 : 0;
}

extern "C" char *UTL_CALL UtlPadStr(char *text, unsigned int length, char pad)
{
    if (text == nullptr)
        return nullptr;
    // Text longer than length skips the loop and is cut by the terminator at text[length].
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
    // For "abc" with its quotes, length 5, bytes 1 to 3 have moved to 0 to 2 and the terminator
    // lands at 3.
    text[length - 2] = '\0';
}
