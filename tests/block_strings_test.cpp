/*
 * Checks UtlBuildBlock, which joins a name and a data text with a bar, and UtlSplitBlock, which
 * takes a block apart at its first bar. Tables of texts fix the results, including the cuts at 32
 * bytes for the name and 255 for the data when building, and null arguments have tests of their
 * own. The last test sends pseudo-random texts through both functions in turn and expects them
 * back unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "morvex.h"

namespace {

TEST(BuildBlock, JoinsAndCutsTheTwoTexts)
{
    struct Case {
        std::string name, data, block;
    } cases[] = {
        {"ABC", "xyz", "ABC|xyz"},
        {"", "", "|"},
        {std::string(40, 'n'), "d", std::string(32, 'n') + "|d"},
        {"n", std::string(300, 'd'), "n|" + std::string(255, 'd')},
        {"a|b", "c", "a|b|c"},
    };
    for (const Case &c : cases) {
        // The largest block takes 32 + 1 + 255 bytes and a terminator, 289 in all. The '#' fill
        // makes a write just past the terminator visible.
        char block[289 + 8];
        std::memset(block, '#', sizeof block);
        UtlBuildBlock(c.name.c_str(), c.data.c_str(), block);
        EXPECT_EQ(block, c.block) << c.name << " / " << c.data;
        EXPECT_EQ(block[c.block.size() + 1], '#') << "wrote past the terminator";
    }
}

TEST(BuildBlock, NullInputsAreEmptyAndNullOutputIsIgnored)
{
    char block[289];
    UtlBuildBlock(nullptr, "d", block);
    EXPECT_STREQ(block, "|d");
    UtlBuildBlock("n", nullptr, block);
    EXPECT_STREQ(block, "n|");
    UtlBuildBlock("n", "d", nullptr);
}

TEST(SplitBlock, TakesTheFirstBarAsTheSeparator)
{
    struct Case {
        std::string block, name, data;
    } cases[] = {
        {"ABC|xyz", "ABC", "xyz"},
        {"|", "", ""},
        {"|xyz", "", "xyz"},
        {"a|b|c", "a", "b|c"},
        {"no separator", "no separator", ""},
        {std::string(40, 'n'), std::string(32, 'n'), ""},
        {std::string(40, 'n') + "|rest", std::string(32, 'n'), "rest"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        // A name over 32 bytes loses the rest, which does not move into the data: 40 bytes without
        // a bar give 32 bytes and an empty data text.
        char name[33 + 4], data[512];
        std::memset(name, '#', sizeof name);
        UtlSplitBlock(c.block.c_str(), name, data);
        EXPECT_EQ(name, c.name) << c.block;
        EXPECT_EQ(data, c.data) << c.block;
        EXPECT_EQ(name[33], '#') << c.block;
        // Each output is also asked for alone, because a null for the other must not change the
        // answer.
        char alone[512];
        UtlSplitBlock(c.block.c_str(), nullptr, alone);
        EXPECT_EQ(alone, c.data) << c.block;
        char nameAlone[33];
        UtlSplitBlock(c.block.c_str(), nameAlone, nullptr);
        EXPECT_EQ(nameAlone, c.name) << c.block;
    }
}

TEST(SplitBlock, NullBlockGivesEmptyOutputsAndNullOutputsTouchNothing)
{
    char name[33] = "old", data[8] = "old";
    UtlSplitBlock(nullptr, name, data);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(data, "");
    std::strcpy(name, "old");
    UtlSplitBlock(nullptr, name, nullptr);
    EXPECT_STREQ(name, "");
    std::strcpy(data, "old");
    UtlSplitBlock(nullptr, nullptr, data);
    EXPECT_STREQ(data, "");
    UtlSplitBlock(nullptr, nullptr, nullptr);
    UtlSplitBlock("a|b", nullptr, nullptr);
}

TEST(Block, SplittingWhatWasBuiltGivesTheTextsBack)
{
    unsigned seed = 1;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 2000; ++i) {
        std::string name, data;
        for (unsigned n = next() % 33; n > 0; --n)
            name += static_cast<char>(1 + next() % 255 == '|' ? 'x' : 1 + next() % 254);
        for (unsigned n = next() % 256; n > 0; --n)
            data += static_cast<char>(1 + next() % 255);
        // A bar in the name would move the split: "a|b" built with "c" comes back as "a" and
        // "b|c". Bars in the data may stay.
        for (char &ch : name)
            if (ch == '|' || ch == '\0')
                ch = 'x';
        char block[289], gotName[33], gotData[289];
        UtlBuildBlock(name.c_str(), data.c_str(), block);
        UtlSplitBlock(block, gotName, gotData);
        ASSERT_EQ(gotName, name);
        ASSERT_EQ(gotData, data);
    }
}

}  // namespace
