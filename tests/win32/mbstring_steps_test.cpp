// The string routines with a double-byte code page, the kernel's
// IsDBCSLeadByte replaced by one in which 0x81 to 0x9F start a two-byte
// character.
#include <gtest/gtest.h>

#include <string>

#include "morvex.h"
#include "strings/mbstring.h"
#include "support/printable.h"
#include "win32/replaced_entry.h"

namespace {

using platform::win32::systemCalls;

BOOL WINAPI DoubleByteLeadByte(BYTE byte)
{
    return byte >= 0x81 && byte <= 0x9F;
}

class DoubleByteCodePage : public ::testing::Test {
private:
    support::Replaced<decltype(systemCalls.IsDBCSLeadByte)> leadByte_{systemCalls.IsDBCSLeadByte,
                                                                      DoubleByteLeadByte};
};

TEST_F(DoubleByteCodePage, TrailByteBackslashIsNoSeparator)
{
    char text[] = "a\x81\\b\\c";
    strings::TokenContext context;
    EXPECT_STREQ(strings::_mbstok(text, "\\", context), "a\x81\\b");
    EXPECT_STREQ(strings::_mbstok(nullptr, "\\", context), "c");
    EXPECT_EQ(strings::_mbstok(nullptr, "\\", context), nullptr);

    const char *path = "x\x81\\";
    EXPECT_EQ(strings::_mbschr(path, '\\'), nullptr);
    EXPECT_EQ(strings::_mbscspn(path, "\\"), 3u);

    char drive[3], dir[256], name[256], ext[256];
    strings::_splitpath("d\\\x81\\name", drive, dir, name, ext);
    EXPECT_STREQ(dir, "d\\");
    EXPECT_STREQ(name, "\x81\\name");
}

// A lead byte with nothing behind it is a character of its own: no routine
// takes the terminator for its trail byte and reads on past it.
TEST_F(DoubleByteCodePage, ALeadByteAtTheEndIsOneByte)
{
    char text[] = "a\x81";
    strings::TokenContext context;
    EXPECT_STREQ(strings::_mbstok(text, "\\", context), "a\x81");
    EXPECT_EQ(strings::_mbstok(nullptr, "\\", context), nullptr);
    const char path[] = "x\\\x81";
    EXPECT_EQ(strings::_mbscspn(path, "/"), 3u);
    EXPECT_EQ(strings::_mbschr(path, '/'), nullptr);
}

// A two-byte character compares by both its bytes, the lead byte first.
TEST_F(DoubleByteCodePage, TwoByteCharactersCompareByBothBytes)
{
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"\x81\x40", "\x81\x40", 0}, {"\x81\x40", "\x81\x41", -1}, {"\x81\x41", "\x82\x40", -1},
        {"\x82\x40", "\x81\x41", 1}, {"\x82\xC0", "\x83\x40", -1}, {"\x9F\xFC", "\x9F\xFD", -1},
        {"\x81\x40" "a", "\x81\x40" "b", -1}, {"z", "\x81\x40", -1},
    };
    for (const auto &c : cases) {
        const int compared = strings::_mbscmp(c.a, c.b);
        EXPECT_EQ((compared > 0) - (compared < 0), c.sign)
            << support::Printable(c.a) << " with " << support::Printable(c.b);
    }
    EXPECT_EQ(strings::_mbsnicmp("\x81\x40x", "\x81\x40X", 2), 0);
    EXPECT_NE(strings::_mbsnicmp("\x81\x40", "\x81\x41", 1), 0);
}

TEST_F(DoubleByteCodePage, CopiesNeverSplitACharacter)
{
    char buffer[8] = "";
    strings::_mbsnbcat(buffer, "ab\x81x", 3);
    EXPECT_STREQ(buffer, "ab");
    char upper[] = "a\x81" "a";
    EXPECT_STREQ(strings::_mbsupr(upper), "A\x81" "a");
}

// Past the plain loop's first bytes the copies take runs of single-byte
// characters whole; a character that follows such a run still goes whole
// or not at all.
TEST_F(DoubleByteCodePage, CopiesOfLongTextsNeverSplitACharacter)
{
    for (std::size_t plain = 0; plain <= 70; ++plain) {
        const std::string text = std::string(plain, 'a') + "\x81x" + "yz";
        for (std::size_t count = 0; count <= plain + 5; ++count) {
            std::string expected = text.substr(0, count < plain ? count : plain);
            if (count >= plain + 2)
                expected = text.substr(0, count < text.size() ? count : text.size());
            char buffer[80] = "";
            strings::_mbsnbcat(buffer, text.c_str(), count);
            EXPECT_EQ(std::string(buffer), expected) << plain << " plain bytes, count " << count;
        }
    }
    char block[289];
    UtlBuildBlock((std::string(31, 'n') + "\x81x").c_str(), (std::string(254, 'd') + "\x81x").c_str(), block);
    EXPECT_EQ(std::string(block), std::string(31, 'n') + "|" + std::string(254, 'd'));
    UtlBuildBlock((std::string(30, 'n') + "\x81x").c_str(), (std::string(253, 'd') + "\x81x").c_str(), block);
    EXPECT_EQ(std::string(block), std::string(30, 'n') + "\x81x|" + std::string(253, 'd') + "\x81x");
}

}  // namespace
