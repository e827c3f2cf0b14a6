/*
 * Checks which names the validators accept, as a bare base name, as a file name with a path in
 * front, or as a directory path. The same rules recur at each level: forbidden characters,
 * reserved device names and length limits. What differs is how the text is cut up before these
 * rules apply, and the tables contrast the same name under different validators for that reason.
 * Verdicts are exactly 1 or 0, and the names are passed as plain text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "morvex.h"
#include "names/name_validation.h"

namespace {

// The bytes that no name may hold: controls, and " * / : < > ?.
bool ForbiddenInNames(unsigned char byte)
{
    // The control test must come first in effect: strchr would also find byte 0, as the terminator
    // of the set. Backslash and '|' are not in the set and count as valid.
    return byte < 0x20 || std::strchr("\"*/:<>?", byte) != nullptr;
}

// Pads to two digits, so 9 prints as 0x09, while wider codes such as 0x815C keep all theirs.
std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

TEST(NameValidation, EveryByteIsJudgedAsAName)
{
    // Starts at 1 because a zero byte would end the C string early.
    for (unsigned byte = 1; byte <= 0xFF; ++byte) {
        const char c = static_cast<char>(byte);
        const int valid = ForbiddenInNames(static_cast<unsigned char>(byte)) ? 0 : 1;
        const std::string inName = std::string("a") + c + "b";
        EXPECT_EQ(UtlBaseFilenameValid(inName.c_str()), valid) << Hex(byte);
        if (c != '/' && c != '\\') {
            // Two letters stand before the byte on purpose: in "a:c.x" the colon would be split
            // off as a drive, but in "ab:c.x" it stays in the base name and is rejected.
            const std::string inFile = std::string("ab") + c + "c.x";
            EXPECT_EQ(UtlFilenameValid(inFile.c_str()), valid) << Hex(byte);
        }
        // In the extension of a file name the byte is judged alike; a
        // separator there would end the directory part instead.
        if (c != '/' && c != '\\') {
            EXPECT_EQ(UtlFilenameValid((std::string("x.a") + c).c_str()), valid) << Hex(byte);
        }
    }
}

TEST(NameValidation, CharacterCodesOfWidenedBytesAndAboveAreValid)
{
    // 0x100 has a low byte of zero and 0xFF80 is byte 0x80 widened with its sign; both must pass,
    // so the whole code is judged, not its low byte.
    const unsigned short codes[] = {0x58, 0x5C, 0x7C, 0x7F, 0x100, 0x815C, 0xFF80, 0xFFFF,
                                    ' ', '$', '.', '=', '@', '0', 'A'};
    for (unsigned short code : codes)
        EXPECT_EQ(IsValidNameChar(code), 1) << Hex(code);
    const unsigned short invalid[] = {0x01, 0x1F, '"', '*', '/', ':', '<', '>', '?'};
    for (unsigned short code : invalid)
        EXPECT_EQ(IsValidNameChar(code), 0) << Hex(code);
}

TEST(NameValidation, ReservedDeviceNamesOnlyAsTheWholeBaseName)
{
    // Matching ignores case but needs the whole text, so "LPT1 " with its blank and "NUL.TXT" pass
    // here. Only the numbers 1 to 4 are reserved for COM and LPT. An empty name is valid.
    struct Case {
        const char *name;
        int valid;
    } cases[] = {
        {"CLOCK$", 0}, {"clock$", 0}, {"CON", 0}, {"con", 0}, {"Con", 0}, {"aux", 0},
        {"COM1", 0},   {"cOm2", 0},   {"COM3", 0}, {"com4", 0}, {"LPT1", 0}, {"lpt2", 0},
        {"LPT3", 0},   {"Lpt4", 0},   {"NUL", 0},  {"nUl", 0},  {"PRN", 0},  {"prn", 0},
        {"COM5", 1},   {"LPT5", 1},   {"COM", 1},  {"CONSOLE", 1}, {"NUL.TXT", 1},
        {"CON.TXT", 1}, {"LPT1 ", 1}, {" CON", 1}, {"CLOCK", 1}, {"Report_7", 1},
        {"{old} (copy)", 1}, {"a\\b", 1}, {"a|b", 1}, {"", 1},
        {"a/b", 0}, {"a:b", 0}, {"why?", 0}, {"a*b", 0}, {"a\"b", 0}, {"a\tb", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UtlBaseFilenameValid(c.name), c.valid) << c.name;
}

TEST(NameValidation, FileNameJudgesBaseAndExtensionNotTheDirectory)
{
    // The extension is split off at the last dot before the base is judged: "con.txt" leaves the
    // reserved "con", but "con.txt.bak" leaves "con.txt", which passes. Drive and directory may
    // hold forbidden characters without changing the verdict.
    struct Case {
        const char *path;
        int valid;
    } cases[] = {
        {"C:\\Data\\report.txt", 1},
        {"C:\\a*b\\report.txt", 1},
        {"?:\\<a>\\b|c\\report.txt", 1},
        {"C:\\Data\\con.txt", 0},
        {"C:\\Data\\con.txt.bak", 1},
        {"C:\\Data\\NUL", 0},
        {"report.t*t", 0},
        {"report.*xt", 0},
        {"report.t:t", 0},
        {"re?port.txt", 0},
        {"report.", 1},
        {".profile", 1},
        {"C:\\Data\\", 1},
        {"C:", 1},
        {"", 1},
        {"C:con", 0},
        {"dir/prn.x", 0},
        // A byte from 0x80 up is no lead byte here: the '\\' behind it still ends the directory.
        {"a\xE9\\con", 0},
        {"a.b.c.d", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UtlFilenameValid(c.path), c.valid) << c.path;
}

TEST(NameValidation, DirectoryPathJudgesEveryComponent)
{
    // Unlike a file name, a component is reserved if the part before its first dot is:
    // "con.log.old" fails and "x.con.y" passes. Characters behind the dot are not judged, as
    // "x.a*b" shows. Single letters with a colon are accepted even in a row, as in "C:a:b:c", but
    // the colon in "bc:d" is not.
    struct Case {
        const char *path;
        int valid;
    } cases[] = {
        {"C:\\Data\\Logs", 1},
        {"C:/Data//Logs/", 1},
        {"\\\\srv\\shr\\dir", 1},
        {"C:", 1},
        {"C:\\", 1},
        {"", 1},
        {"\\/\\//", 1},
        {"C:\\Data\\CON", 0},
        {"C:\\Data\\con.log", 0},
        {"C:\\Data\\con.log.old", 0},
        {"C:\\Data\\x.con.y", 1},
        {"C:\\a*b\\c", 0},
        {"C:\\Data\\x.a*b", 1},
        {"C:\\a:b", 1},
        {"C:\\ab:c", 0},
        {"C:\\x.a:b", 1},
        {"a:b:c", 1},
        {"C:a:b:c", 1},
        {"a:bc:d", 0},
        {"rel\\a?b", 0},
        {"first\\second\\lpt3", 0},
        {"CON\\x", 0},
        {"C:CON", 0},
        {"Data\\Logs\\2024", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UtlDirNameValid(c.path), c.valid) << c.path;
}

TEST(NameValidation, SeparatorsMixedOrDoubledChangeNothing)
{
    const char *paths[] = {"C:\\Data\\Logs", "C:\\Data\\CON", "C:\\x\\a*b\\y", "a\\b.c\\d",
                           "\\top\\x.a*b\\aux.z"};
    // The list holds accepted and rejected paths, so both verdicts must survive the rewriting of
    // separators.
    for (const char *path : paths) {
        const int single = UtlDirNameValid(path);
        std::string mixed, doubled;
        for (const char *p = path; *p != '\0'; ++p) {
            // Each backslash becomes three separators of both kinds; the paths are short enough to
            // stay far below the length limit.
            mixed += *p == '\\' ? "/\\/" : std::string(1, *p);
            doubled += *p == '\\' ? "\\\\" : std::string(1, *p);
        }
        EXPECT_EQ(UtlDirNameValid(mixed.c_str()), single) << mixed;
        EXPECT_EQ(UtlDirNameValid(doubled.c_str()), single) << doubled;
    }
}

TEST(NameValidation, LengthLimits)
{
    const std::string base200(200, 'b');
    // A file name may have 260 characters in base and extension together, the dot included: 200 +
    // 1 + 59 passes, one more fails. Its directory does not count. A directory component may have
    // only 259, and the whole path 260 with separators: 130 + 1 + 129 passes.
    struct Case {
        const char *what;
        int(UTL_CALL *validator)(const char *);
        std::string text;
        int valid;
    } cases[] = {
        {"file 200 + 60", UtlFilenameValid, base200 + "." + std::string(59, 'e'), 1},
        {"file 200 + 61", UtlFilenameValid, base200 + "." + std::string(60, 'e'), 0},
        {"file 260 no ext", UtlFilenameValid, std::string(260, 'b'), 1},
        {"file 261 no ext", UtlFilenameValid, std::string(261, 'b'), 0},
        {"file 300 base", UtlFilenameValid, std::string(300, 'b') + ".x", 0},
        {"file 2 + 258 ext", UtlFilenameValid, "bb." + std::string(257, 'e'), 1},
        {"file 2 + 259 ext", UtlFilenameValid, "bb." + std::string(258, 'e'), 0},
        {"file under long dir", UtlFilenameValid, std::string(900, 'd') + "\\ok.txt", 1},
        {"file under long bad dir", UtlFilenameValid, std::string(900, '*') + "/ok.txt", 1},
        {"base 260", UtlBaseFilenameValid, std::string(260, 'b'), 1},
        {"base 261", UtlBaseFilenameValid, std::string(261, 'b'), 0},
        {"base 5000", UtlBaseFilenameValid, std::string(5000, 'b'), 0},
        {"dir 200 + 59", UtlDirNameValid, base200 + "." + std::string(58, 'e'), 1},
        {"dir 200 + 60", UtlDirNameValid, base200 + "." + std::string(59, 'e'), 0},
        {"dir component 259", UtlDirNameValid, std::string(259, 'c'), 1},
        {"dir component 260", UtlDirNameValid, std::string(260, 'c'), 0},
        {"dir 1 + 258 ext", UtlDirNameValid, "c." + std::string(257, 'e'), 1},
        {"dir 260 in two", UtlDirNameValid, std::string(130, 'a') + "\\" + std::string(129, 'b'), 1},
        {"dir 261 in two", UtlDirNameValid, std::string(130, 'a') + "\\" + std::string(130, 'b'), 0},
        {"dir of separators 261", UtlDirNameValid, std::string(261, '\\'), 0},
        {"dir 5000", UtlDirNameValid, std::string(5000, 'a'), 0},
    };
    // Reports the label, since the text itself can be 5000 characters long.
    for (const Case &c : cases)
        EXPECT_EQ(c.validator(c.text.c_str()), c.valid) << c.what;
}

// Null is rejected, although the empty string is valid for all three validators.
TEST(NameValidation, NullIsNoValidName)
{
    EXPECT_EQ(UtlBaseFilenameValid(nullptr), 0);
    EXPECT_EQ(UtlFilenameValid(nullptr), 0);
    EXPECT_EQ(UtlDirNameValid(nullptr), 0);
}

}  // namespace
