// The string routines with a double-byte code page, as the Windows build
// sees one: 0x81 to 0x9F start a two-byte character.
#include <gtest/gtest.h>

#include <string>

#include "fake/fake_os.h"
#include "strings/mbstring.h"

namespace {

class DoubleByteCodePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::Reset();
        fake::os.IsDBCSLeadByte = [](unsigned char b) { return b >= 0x81 && b <= 0x9F; };
    }
    void TearDown() override { fake::Reset(); }
};

TEST_F(DoubleByteCodePage, TrailByteBackslashIsNoSeparator)
{
    char text[] = "a\x81\\b\\c";
    platform::TokenContext context;
    EXPECT_STREQ(platform::_mbstok(text, "\\", context), "a\x81\\b");
    EXPECT_STREQ(platform::_mbstok(nullptr, "\\", context), "c");
    EXPECT_EQ(platform::_mbstok(nullptr, "\\", context), nullptr);

    const char *path = "x\x81\\";
    EXPECT_EQ(platform::_mbschr(path, '\\'), nullptr);
    EXPECT_EQ(platform::_mbscspn(path, "\\"), 3u);

    char drive[3], dir[256], name[256], ext[256];
    platform::_splitpath("d\\\x81\\name", drive, dir, name, ext);
    EXPECT_STREQ(dir, "d\\");
    EXPECT_STREQ(name, "\x81\\name");
}

// A lead byte with nothing behind it is a character of its own: no routine
// takes the terminator for its trail byte and reads on past it.
TEST_F(DoubleByteCodePage, ALeadByteAtTheEndIsOneByte)
{
    char text[] = "a\x81";
    platform::TokenContext context;
    EXPECT_STREQ(platform::_mbstok(text, "\\", context), "a\x81");
    EXPECT_EQ(platform::_mbstok(nullptr, "\\", context), nullptr);
    const char path[] = "x\\\x81";
    EXPECT_EQ(platform::_mbscspn(path, "/"), 3u);
    EXPECT_EQ(platform::_mbschr(path, '/'), nullptr);
}

TEST_F(DoubleByteCodePage, CopiesNeverSplitACharacter)
{
    char buffer[8] = "";
    platform::_mbsnbcat(buffer, "ab\x81x", 3);
    EXPECT_STREQ(buffer, "ab");
    char upper[] = "a\x81" "a";
    EXPECT_STREQ(platform::_mbsupr(upper), "A\x81" "a");
}

}  // namespace
