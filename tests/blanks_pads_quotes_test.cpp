/*
 * Runs the in-place text exports for blanks, padding and quotes over tables of small cases and
 * compares the text left in the buffer. Each case gets a fresh writable copy from Buffer, since
 * the exports rewrite what they are given, and Shown renders the original text for the failure
 * message. Some tests also compare bytes behind the terminator, to pin down how much of the buffer
 * a call may touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvex.h"
#include "support/printable.h"

namespace {

// The text in a heap block of exactly its size, so that a read or write
// past the terminator is caught by the sanitizers.
std::vector<char> Buffer(const std::string &text, std::size_t size = 0)
{
    std::vector<char> buffer(text.begin(), text.end());
    // A size no larger than the text is ignored in favour of the text and its terminator: "ab"
    // takes 3 bytes by default and 7 when 7 are asked for, the rest zero.
    buffer.resize(size > text.size() ? size : text.size() + 1, '\0');
    return buffer;
}

std::string Shown(const std::string &text)
{
    // The quotes make an empty text and blanks at either end visible in a failure message.
    std::string shown(1, '"');
    shown += support::Printable(text);
    shown += '"';
    return shown;
}

TEST(StripBlanks, TrimsSpacesAndTabsAtBothEndsOnly)
{
    struct Case {
        std::string before, after;
    } cases[] = {
        {"  abc\t ", "abc"},
        {" a b ", "a b"},
        {"   ", ""},
        {"", ""},
        {"abc\n", "abc\n"},
        {"\n", "\n"},
        {"\r\v x \f", "\r\v x \f"},
        {"\t\tx", "x"},
        {"x \t", "x"},
        {" \xA0 ", "\xA0"},
        {std::string(1000, ' ') + "mid dle" + std::string(1000, '\t'), "mid dle"},
    };
    for (const Case &c : cases) {
        std::vector<char> text = Buffer(c.before);
        // The returned pointer must be the buffer's start even when leading blanks go, so the kept
        // text has to move down to the front.
        EXPECT_EQ(UtlStripBlanks(text.data()), text.data()) << Shown(c.before);
        EXPECT_EQ(std::string(text.data()), c.after) << Shown(c.before);
    }
}

TEST(StripBlanks, TextWithoutLeadingBlanksStaysWhereItIs)
{
    std::string before = "abc \t ";
    std::vector<char> text = Buffer(before);
    UtlStripBlanks(text.data());
    // All seven bytes are compared: the terminator replaces the first trailing blank, and the tab
    // and space behind it stay.
    EXPECT_EQ(std::string(text.data(), text.size()), std::string("abc\0\t \0", 7));
}

TEST(IsBlankStr, EveryByteMustBeARuntimeBlank)
{
    struct Case {
        std::string text;
        int blank;
    } cases[] = {
        {"", 1},           {" \t\r\n", 1}, {"\v\f", 1}, {"\n", 1},   {" a ", 0},
        {"a", 0},          {"   x", 0},    {"\xA0", 0}, {" \x85", 0}, {"\x01", 0},
        {"\x1F ", 0},      {std::string(500, ' ') + "\t", 1},
    };
    for (const Case &c : cases) {
        std::vector<char> text = Buffer(c.text);
        EXPECT_EQ(UtlIsBlankStr(text.data()), c.blank) << Shown(c.text);
    }
}

TEST(PadStr, PadsOrCutsToTheExactLength)
{
    struct Case {
        std::string before;
        unsigned int length;
        char pad;
        std::string after;
    } cases[] = {
        {"ab", 5, '.', "ab..."},
        {"abcdef", 3, '.', "abc"},
        {"abc", 3, '.', "abc"},
        {"abc", 0, '.', ""},
        {"", 4, '-', "----"},
        {"", 0, '-', ""},
        {"a", 3, '\xFF', "a\xFF\xFF"},
        {"\x82\xA0z", 1, ' ', "\x82"},
    };
    for (const Case &c : cases) {
        // Room for the padded text, its terminator and one guard byte.
        std::vector<char> text = Buffer(c.before, c.length + 2);
        // The guard sits just behind the new terminator. Cutting "abcdef" to 3 puts it at index 4,
        // inside the old text, so a cut that cleared the whole tail would fail too.
        text[c.length + 1] = '#';
        EXPECT_EQ(UtlPadStr(text.data(), c.length, c.pad), text.data()) << Shown(c.before);
        EXPECT_EQ(std::string(text.data()), c.after) << Shown(c.before) << " to " << c.length;
        EXPECT_EQ(text[c.length + 1], '#') << Shown(c.before) << " to " << c.length;
    }
}

TEST(PadStr, ReadsOnlyTheLowEightBitsOfThePadSlot)
{
    using PadSlotFunction = char *(UTL_CALL *)(char *, unsigned int, unsigned int);
    // Calling through a type with a full unsigned int as last parameter lets bits above the pad
    // byte reach the function.
    auto pad = reinterpret_cast<PadSlotFunction>(reinterpret_cast<void (*)()>(&UtlPadStr));
    char text[8] = "ab";
    // The low byte 0x2E is '.', and the 0x123456 above it must not matter.
    pad(text, 4, 0x1234562E);
    EXPECT_STREQ(text, "ab..");
}

TEST(StripQuotesStr, RemovesOneEnclosingPairOfDoubleQuotes)
{
    struct Case {
        std::string before, after;
    } cases[] = {
        {"\"abc\"", "abc"},
        {"\"\"", ""},
        {"\"abc", "\"abc"},
        {"abc\"", "abc\""},
        {"\"\"abc\"\"", "\"abc\""},
        {"\"", "\""},
        {"", ""},
        {"'abc'", "'abc'"},
        {"\"a'b\"", "a'b"},
        {" \"abc\"", " \"abc\""},
    };
    for (const Case &c : cases) {
        std::vector<char> text = Buffer(c.before);
        UtlStripQuotesStr(text.data());
        EXPECT_EQ(std::string(text.data()), c.after) << Shown(c.before);
    }
}

// The inner bytes move down by one and the terminator follows them; the
// closing quote's byte behind it stays as it was.
TEST(StripQuotesStr, WritesOnlyTheMovedBytesAndTheTerminator)
{
    std::vector<char> text = Buffer("\"abc\"");
    UtlStripQuotesStr(text.data());
    EXPECT_EQ(std::string(text.data(), text.size()), std::string("abc\0\"\0", 6));
}

TEST(BlanksPadsQuotes, NullTextIsLeftAlone)
{
    EXPECT_EQ(UtlStripBlanks(nullptr), nullptr);
    EXPECT_EQ(UtlIsBlankStr(nullptr), 0);
    EXPECT_EQ(UtlPadStr(nullptr, 5, 'x'), nullptr);
    UtlStripQuotesStr(nullptr);
}

}  // namespace
