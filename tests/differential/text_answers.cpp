/*
 * Prints the answers of the routines that strip, test, unquote and pad texts in place, then those
 * of the two security mask conversions. Each text routine gets a fresh copy of the generated text,
 * because the one before may have changed the buffer.
 */
#include <cstring>

#include "answers.h"
#include "morvex.h"

namespace answers {

namespace {
const char kBlankAlphabet[] = "  \t\t\n\r\v\fab\"\"'\x80\xA0\xFF";
}

void BlanksPadsQuotes(Random &random, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string text = random.Below(4) == 0 ? random.Bytes(40) : random.Text(kBlankAlphabet, nullptr, 40);
        char buffer[64];
        std::strcpy(buffer, text.c_str());
        // The returned pointer is compared too; one that is not the buffer's start is marked in
        // the answer.
        const bool same = UtlStripBlanks(buffer) == buffer;
        Print("UtlStripBlanks", Escaped(text), Escaped(buffer) + (same ? "" : " (other pointer)"));
        std::strcpy(buffer, text.c_str());
        Print("UtlIsBlankStr", Escaped(text), Number(UtlIsBlankStr(buffer)));
        std::strcpy(buffer, text.c_str());
        UtlStripQuotesStr(buffer);
        Print("UtlStripQuotesStr", Escaped(text), Escaped(buffer));
        // At most 49, so the length + 1 bytes printed below stay inside the 64 of padded.
        const unsigned length = random.Below(50);
        const char pad = static_cast<char>(random.Below(256));
        char padded[64];
        // The '#' fill gives known contents to bytes that neither the text nor the call writes.
        std::memset(padded, '#', sizeof padded);
        std::strcpy(padded, text.c_str());
        UtlPadStr(padded, length, pad);
        // Built with a length rather than as a C string, so bytes after a NUL are shown as well,
        // such as those behind a NUL pad.
        Print("UtlPadStr", Escaped(text) + "|" + Number(length) + "|" + Number(static_cast<unsigned char>(pad)),
              Escaped(std::string(padded, length + 1)));
    }
}

// Takes no draws from the generator, so the inputs of the families after it do not depend on this
// one. It prints 65536 masks and 256 characters whatever the count.
void SecurityMasks(Random &, int)
{
    // Both input spaces are small enough to go through whole.
    for (unsigned mask = 0; mask <= 0xFFFF; ++mask)
        Print("UtlSecMapMaskToChar", Number(mask),
              Number(static_cast<unsigned char>(UtlSecMapMaskToChar(static_cast<unsigned short>(mask)))));
    for (unsigned c = 0; c < 256; ++c)
        Print("UtlSecMapCharToMask", Number(c), Number(UtlSecMapCharToMask(static_cast<char>(c))));
}

}  // namespace answers
