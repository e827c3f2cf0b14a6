/*
 * Builds one table of labelled byte strings on the first call of BadTexts and hands out the same
 * table afterwards. Make crosses the short lengths with each nonzero byte value, and the long
 * lengths and the prefixed forms with a smaller set of bytes, which bounds the size of the table.
 */
#include "support/bad_texts.h"

#include <cstdio>

namespace support {

namespace {

const std::size_t kShortLengths[] = {0,   1,   2,   3,   7,   8,   9,   15,  16,  17,  31,  32,
                                     33,  34,  63,  64,  127, 128, 254, 255, 256, 257, 259,
                                     260, 261, 262, 288, 289, 290};
const std::size_t kLongLengths[] = {511, 1024, 4097, 32768, 65535, 65536, 65537, 70000};
// These 30 bytes stand in for all 255 where the texts are long: the 70,000-byte texts behind the
// twelve prefixes alone take about 25 MB.
const char kTelling[] = " \t\n.0159eE+-,\\/:|\"'*?<>aZ~\x7F\x80\xA0\xFF";
const char *const kPrefixes[] = {"\\\\srv\\shr\\", "\\\\", "C:\\", "C:", "\\", "1.5e",
                                 "4294967295", "/b ", "/a", "\"", "ab|", "CON."};

std::string Label(const char *what, std::size_t length, unsigned byte)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s, %zu bytes, byte 0x%02X", what, length, byte);
    return text;
}

std::string Cycle(std::size_t length, unsigned start)
{
    std::string text;
    // Runs through 1 to 255 and starts again at 1, so no NUL ends the text early.
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>(1 + (start + i) % 255);
    return text;
}

std::vector<BadText> Make()
{
    std::vector<BadText> texts;
    for (std::size_t length : kShortLengths) {
        for (unsigned byte = 1; byte <= 255; ++byte)
            texts.push_back({std::string(length, static_cast<char>(byte)),
                             Label("one byte repeated", length, byte)});
        texts.push_back({Cycle(length, 0), Label("every byte in turn", length, 1)});
    }
    for (std::size_t length : kLongLengths) {
        // The cast to unsigned char below keeps a byte such as 0xFF from being sign-extended in
        // the label.
        for (const char *p = kTelling; *p != '\0'; ++p)
            texts.push_back({std::string(length, *p),
                             Label("one byte repeated", length, static_cast<unsigned char>(*p))});
        texts.push_back({Cycle(length, 0), Label("every byte in turn", length, 1)});
    }
    for (const char *prefix : kPrefixes) {
        for (std::size_t length : {std::size_t{250}, std::size_t{300}, std::size_t{70000}}) {
            for (const char *p = kTelling; *p != '\0'; ++p)
                texts.push_back({prefix + std::string(length, *p),
                                 Label(prefix, length, static_cast<unsigned char>(*p))});
        }
    }
    return texts;
}

}  // namespace

const std::vector<BadText> &BadTexts()
{
    // Built once and kept until the program ends, so references to it stay valid between tests.
    static const std::vector<BadText> texts = Make();
    return texts;
}

}  // namespace support
