/*
 * Feeds generated names and data to UtlBuildBlock, then generated blocks to UtlSplitBlock, and
 * prints what each call wrote. The blocks to split are drawn afresh, not taken from the first
 * loop, so they may hold no '|' or several.
 */
#include <cstring>

#include "answers.h"
#include "morvex.h"

namespace answers {

void BlockStrings(Random &random, int count)
{
    static const char alphabet[] = "ab|xyz \t|\x7C\x80\xFF\x5C";
    for (int i = 0; i < count; ++i) {
        const std::string name = random.Below(3) == 0 ? random.Bytes(40) : random.Text(alphabet, nullptr, 40);
        const std::string data = random.Below(3) == 0 ? random.Bytes(300) : random.Text(alphabet, nullptr, 300);
        char block[289 + 1];
        UtlBuildBlock(name.c_str(), data.c_str(), block);
        Print("UtlBuildBlock", Escaped(name) + "|" + Escaped(data), Escaped(block));
    }
    for (int i = 0; i < count; ++i) {
        const std::string block = random.Below(3) == 0 ? random.Bytes(320) : random.Text(alphabet, nullptr, 320);
        char name[33 + 1], data[320 + 1];
        std::memset(name, '#', sizeof name);
        std::memset(data, '#', sizeof data);
        // Two bits choose the outputs asked for: 0 neither, 1 the name, 2 the data, 3 both. An
        // output not asked for is passed as NULL and printed as "-".
        const int outputs = static_cast<int>(random.Below(4));
        UtlSplitBlock(block.c_str(), outputs & 1 ? name : nullptr, outputs & 2 ? data : nullptr);
        Print("UtlSplitBlock", Escaped(block) + "|" + Number(outputs),
              Escaped(outputs & 1 ? std::string(name) : "-") + "|" +
                  Escaped(outputs & 2 ? std::string(data) : "-"));
    }
}

}  // namespace answers
