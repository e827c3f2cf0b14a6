/*
 * Holds the byte-string routines to exact results: tokenizing, searching, comparing, bounded
 * copying and appending, spans, character classes and path splitting. The tests share no state.
 * Tokenizing keeps its position in a context that the caller owns, so the first call gets the text
 * and the later ones get null with the same context. Buffer tests first fill the memory with a
 * marker byte, which shows where writing stopped. Bytes from 0x80 up and codes above 0xFF appear
 * because they must not be mistaken for ASCII characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "strings/mbstring.h"

using strings::kMaxDrive;
using strings::kMaxDir;
using strings::kMaxFname;
using strings::kMaxExt;
using strings::TokenContext;
using strings::PathParts;

namespace {

// Takes the text by value because the tokenizer needs a writable buffer, and copies each token out
// before that buffer goes away. A text without tokens gives null on the first call and so an empty
// list.
std::vector<std::string> Tokens(std::string text, const char *delimiters)
{
    std::vector<std::string> out;
    TokenContext context;
    for (char *t = strings::_mbstok(text.data(), delimiters, context); t != nullptr;
         t = strings::_mbstok(nullptr, delimiters, context))
        out.emplace_back(t);
    return out;
}

TEST(Mbstok, SplitsOnRunsOfDelimitersAndSkipsTheEnds)
{
    struct Case {
        const char *text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a\\b/c", {"a", "b", "c"}},
        {"//a\\\\b//", {"a", "b"}},
        {"", {}},
        {"\\/\\", {}},
        {"abc", {"abc"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tokens(c.text, "/\\"), c.tokens) << c.text;
}

TEST(Mbstok, TwoSequencesKeepTheirOwnPositions)
{
    char first[] = "a b c";
    char second[] = "x,y";
    // The calls alternate between the texts. With one shared position, the second call for "a b c"
    // would go on inside "x,y".
    TokenContext one, two;
    EXPECT_STREQ(strings::_mbstok(first, " ", one), "a");
    EXPECT_STREQ(strings::_mbstok(second, ",", two), "x");
    EXPECT_STREQ(strings::_mbstok(nullptr, " ", one), "b");
    EXPECT_STREQ(strings::_mbstok(nullptr, ",", two), "y");
    EXPECT_STREQ(strings::_mbstok(nullptr, " ", one), "c");
    EXPECT_EQ(strings::_mbstok(nullptr, " ", one), nullptr);
    EXPECT_EQ(strings::_mbstok(nullptr, ",", two), nullptr);
}

TEST(Mbschr, FindsTheFirstCharacterOrTheTerminator)
{
    const char *text = "a.b.c";
    EXPECT_EQ(strings::_mbschr(text, '.'), text + 1);
    EXPECT_EQ(strings::_mbschr(text, 'c'), text + 4);
    EXPECT_EQ(strings::_mbschr(text, 'x'), nullptr);
    // The terminator counts as part of the text, so searching for 0 gives the end, offset 5, and
    // not null.
    EXPECT_EQ(strings::_mbschr(text, 0), text + 5);
    // A byte widened with its sign is a two-byte code and matches no single byte.
    EXPECT_EQ(strings::_mbschr("\xe9", 0xFFE9u), nullptr);
}

TEST(MbsCompare, EqualityCaseAndCount)
{
    EXPECT_EQ(strings::_mbscmp("CON", "CON"), 0);
    // Only the sign of an unequal result is tested, not its size.
    EXPECT_LT(strings::_mbscmp("CO", "CON"), 0);
    EXPECT_GT(strings::_mbscmp("COP", "CON"), 0);
    // The count ends the comparison before "srv", which is how a prefix is tested.
    EXPECT_EQ(strings::_mbsnicmp("\\\\srv", "\\\\", 2), 0);
    // Case is ignored, so "aB" equals "Ab"; with a count of 3 the next line reaches c against D
    // and differs.
    EXPECT_EQ(strings::_mbsnicmp("aBc", "AbD", 2), 0);
    EXPECT_NE(strings::_mbsnicmp("aBc", "AbD", 3), 0);
    EXPECT_NE(strings::_mbsnicmp("a", "ab", 2), 0);
    // Equal texts shorter than the count: the comparison stops at their end.
    EXPECT_EQ(strings::_mbsnicmp("aB", "Ab", 5), 0);
    // The last byte has to come through unchanged, as only a to z are raised.
    char text[] = "con.Txt\xe9";
    EXPECT_STREQ(strings::_mbsupr(text), "CON.TXT\xe9");
    // The ends of the lower-case run and the bytes beside them.
    char edges[] = "`az{@AZ[";
    EXPECT_STREQ(strings::_mbsupr(edges), "`AZ{@AZ[");
}

TEST(Mbsnbcpy, PadsWithNulsAndWritesNoTerminatorWhenFull)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    strings::_mbsnbcpy(buffer, "ab", 5);
    // The explicit length lets the string hold NULs. Two letters and three NULs use up the count
    // of 5, and the sixth byte keeps its marker.
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0x", 6));
    std::memset(buffer, 'x', sizeof buffer);
    strings::_mbsnbcpy(buffer, "abcdef", 3);
    // Three letters use up the count, so the marker follows directly. A caller that needs a
    // terminated string must add the NUL itself.
    EXPECT_EQ(std::string(buffer, 4), "abcx");
    // Bytes from 0x80 up go character by character, and still no further.
    std::memset(buffer, 'x', sizeof buffer);
    strings::_mbsnbcpy(buffer, "\xe9\xe9\xe9\xe9", 3);
    EXPECT_EQ(std::string(buffer, 4), "\xe9\xe9\xe9x");
}

TEST(Mbsnbcat, AppendsAtMostCountBytesAndTerminates)
{
    char buffer[16] = "ab";
    // The count limits the bytes appended, not the size of the buffer: 2 present, 3 added and the
    // NUL need 6 bytes.
    strings::_mbsnbcat(buffer, "cdefgh", 3);
    EXPECT_STREQ(buffer, "abcde");
    strings::_mbsnbcat(buffer, "", 3);
    EXPECT_STREQ(buffer, "abcde");
    // A count beyond the source stops at the source's end.
    strings::_mbsnbcat(buffer, "xy", 10);
    EXPECT_STREQ(buffer, "abcdexy");
    // The terminator is the routine's own, not left from the buffer.
    std::memset(buffer, '#', sizeof buffer);
    // Writes only "ab" and its NUL, so offset 5 still holds '#' and a NUL found there later must
    // come from the append.
    std::strcpy(buffer, "ab");
    strings::_mbsnbcat(buffer, "cdefgh", 3);
    EXPECT_EQ(std::string(buffer, 6), std::string("abcde\0", 6));
}

TEST(MbsSpans, CountBytesBeforeAndInsideASet)
{
    EXPECT_EQ(strings::_mbscspn("123.45", "."), 3u);
    // When no byte of the set occurs, the span is the whole length.
    EXPECT_EQ(strings::_mbscspn("12345", "eE"), 5u);
    EXPECT_EQ(strings::_mbscspn("", "."), 0u);
    // The blank, tab and blank in front count; the blank after "abc" does not, as the span ends at
    // the first byte outside the set.
    EXPECT_EQ(strings::_mbsspn(" \t abc ", " \t"), 3u);
    EXPECT_EQ(strings::_mbsspn("abc", " \t"), 0u);
    EXPECT_EQ(strings::_mbsspn("   ", " "), 3u);
}

TEST(MbcClasses, BlanksDigitsAndLettersOfSingleBytes)
{
    // Going past 0xFF covers codes whose low byte looks like a member: 0x120 ends in 0x20 but is
    // no blank.
    for (unsigned int c = 0; c <= 0x1FF; ++c) {
        bool blank = c == ' ' || (c >= 9 && c <= 13);
        bool digit = c >= '0' && c <= '9';
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        EXPECT_EQ(strings::_ismbcspace(c) != 0, blank) << c;
        EXPECT_EQ(strings::_ismbcdigit(c) != 0, digit) << c;
        EXPECT_EQ(strings::_ismbcalnum(c) != 0, digit || letter) << c;
    }
    // These are sign-extended or two-byte codes with the low bytes of a blank and of '1', and
    // neither may be classed by that byte alone.
    EXPECT_EQ(strings::_ismbcspace(0xFF20u), 0);
    EXPECT_EQ(strings::_ismbcdigit(0xFF31u), 0);
}

TEST(Splitpath, DriveDirectoryNameAndExtension)
{
    // A drive is any one character before a colon, so "1:" counts and ":a" does not. The directory
    // runs through the last separator of either kind, and the extension starts at the last dot
    // after it: "a/b\c.d.e" gives "a/b\", "c.d" and ".e".
    struct Case {
        const char *path, *drive, *dir, *name, *ext;
    } cases[] = {
        {"C:\\Data\\report.txt", "C:", "\\Data\\", "report", ".txt"},
        {"1:x", "1:", "", "x", ""},
        {"a/b\\c.d.e", "", "a/b\\", "c.d", ".e"},
        {"dir.x\\file", "", "dir.x\\", "file", ""},
        {".profile", "", "", "", ".profile"},
        {"report.", "", "", "report", "."},
        {"C:", "C:", "", "", ""},
        {"", "", "", "", ""},
        {"C:\\Data\\", "C:", "\\Data\\", "", ""},
        {":a", "", "", ":a", ""},
    };
    for (const Case &c : cases) {
        char drive[kMaxDrive], dir[kMaxDir], name[kMaxFname], ext[kMaxExt];
        strings::_splitpath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
        // Every output is optional; this call only has to return without writing through a null
        // pointer.
        strings::_splitpath(c.path, nullptr, nullptr, nullptr, nullptr);
    }
}

TEST(Splitpath, LongPartsAreCutToThePartSizeButMeasuredWhole)
{
    // The directory counts both its separators, 1 + 300 + 1 = 302 bytes, and the extension its
    // dot, 1 + 299 = 300.
    std::string path = "C:\\" + std::string(300, 'd') + "\\" + std::string(300, 'n') + "." +
                       std::string(299, 'e');
    char dir[kMaxDir], name[kMaxFname], ext[kMaxExt];
    strings::_splitpath(path.c_str(), nullptr, dir, name, ext);
    // The runtime's parts hold 255 bytes and the terminator.
    EXPECT_EQ(std::strlen(dir), 255u);
    EXPECT_EQ(std::strlen(name), 255u);
    EXPECT_EQ(std::strlen(ext), 255u);
    // The lengths describe the path itself, so they are not bound by the size of the part buffers.
    // A caller can compare them with those sizes to notice a cut.
    PathParts parts = strings::SplitPathParts(path.c_str());
    EXPECT_EQ(parts.driveLength, 2u);
    EXPECT_EQ(parts.dirLength, 302u);
    EXPECT_EQ(parts.nameLength, 300u);
    EXPECT_EQ(parts.extLength, 300u);
}

}  // namespace
