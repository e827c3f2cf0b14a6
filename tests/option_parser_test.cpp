#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "morvex.h"
#include "support/printable.h"

namespace {

constexpr unsigned int kUserValue = 0x89ABCDEF;

// What the callback saw, checked against the line it was given. The parser
// calls it on the test's own thread, so one recorder at a time is enough.
struct Recorder {
    const char *lineBegin = nullptr;
    const char *lineEnd = nullptr;
    int rejectAtCall = 0;  // 0: accept every letter
    int calls = 0;
    std::string seen;
    std::vector<std::string> faults;
};
Recorder *recorder = nullptr;

int UTL_CALL Record(char letter, char *value, unsigned int userValue)
{
    Recorder &r = *recorder;
    ++r.calls;
    if (userValue != kUserValue)
        r.faults.push_back("user value changed");
    if (value != nullptr) {
        std::size_t length = std::strlen(value);
        if (value < r.lineBegin || value + length >= r.lineEnd)
            r.faults.push_back("value outside the line: " + support::Printable(value));
    }
    if (!r.seen.empty())
        r.seen += "; ";
    r.seen += letter == ' ' ? std::string("space") : support::Printable(std::string(1, letter));
    r.seen += value != nullptr ? ": '" + support::Printable(value) + "'" : std::string(": NULL");
    return r.calls == r.rejectAtCall ? 0 : 1;
}

struct Parsed {
    UTL_HRESULT result;
    std::string line;  // as the parse left it
    std::string calls;
    int callCount;
};

// Parses a copy of line held in a heap block of exactly its size, so that
// the sanitizers catch any access outside it.
Parsed Parse(const std::string &line, const char *spec, int rejectAtCall = 0)
{
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    Recorder r;
    r.lineBegin = buffer.data();
    r.lineEnd = buffer.data() + buffer.size();
    r.rejectAtCall = rejectAtCall;
    recorder = &r;
    UTL_HRESULT result = UtlParseOptions(buffer.data(), spec, &Record, kUserValue);
    recorder = nullptr;
    for (const std::string &fault : r.faults)
        ADD_FAILURE() << support::Printable(line) << ": " << fault;
    std::string after = std::string(buffer.data());
    EXPECT_LE(after.size(), line.size()) << support::Printable(line);
    return {result, after, r.seen, r.calls};
}

std::string WithDoubleQuotes(std::string text)
{
    for (char &c : text)
        if (c == '\'')
            c = '"';
    return text;
}

struct Case {
    std::string before;
    std::string calls;
    UTL_HRESULT result;
    std::string after;
};

void ExpectParses(const Case &c, const char *spec)
{
    Parsed p = Parse(c.before, spec);
    EXPECT_EQ(p.calls, c.calls) << support::Printable(c.before) << " with " << spec;
    EXPECT_EQ(p.result, c.result) << support::Printable(c.before) << " with " << spec;
    EXPECT_EQ(p.line, c.after) << support::Printable(c.before) << " with " << spec;
}

TEST(ParseOptions, WorkedExamplesWithEitherQuote)
{
    const Case cases[] = {
        {"/a file.txt", "a: NULL", UTL_S_OK, "file.txt"},
        {"/ab value rest", "a: NULL; b: 'value'", UTL_S_OK, "rest"},
        {"/bvalue rest", "b: 'value'", UTL_S_OK, "rest"},
        {"/b 'two words' rest", "b: 'two words'", UTL_S_OK, "rest"},
        {"x /b v y", "b: 'v'", UTL_S_OK, "x y"},
        {"x /b 'v w' y", "b: 'v w'", UTL_S_OK, "x  y"},
        {"x /a y", "a: NULL", UTL_S_OK, "x  y"},
        {"/ax rest", "a: NULL; x: NULL", UTL_S_OK, "rest"},
        {"/b /a", "b: '/a'", UTL_S_OK, ""},
        {"/b/a", "", UTL_E_OPTION_VALUE_MISSING, ""},
        {"/c /a", "c: NULL; a: NULL", UTL_S_OK, ""},
        {"/c/a", "c: NULL; a: NULL", UTL_S_OK, ""},
        {"x /c y", "c: 'y'", UTL_S_OK, "x"},
        {"/c '' rest", "c: NULL", UTL_S_OK, "rest"},
        {"/a:b", "a: NULL", UTL_E_OPTION_VALUE_MISSING, ""},
        {"keep /b", "", UTL_E_OPTION_VALUE_MISSING, "keep "},
        {"'/a b' /a", "a: NULL", UTL_S_OK, "'/a b'"},
        {"x/a /a", "a: NULL", UTL_S_OK, "x/a"},
        {"/ a", "space: NULL; a: NULL", UTL_S_OK, ""},
        {"x /", "", UTL_S_OK, "x"},
        {"  x  ", "", UTL_S_OK, " x "},
        {"/b x   /a  y", "b: 'x'; a: NULL", UTL_S_OK, "   y"},
    };
    for (const Case &c : cases) {
        ExpectParses(c, "ab:c::");
        ExpectParses({WithDoubleQuotes(c.before), c.calls, c.result,
                      WithDoubleQuotes(c.after)},
                     "ab:c::");
    }
}

TEST(ParseOptions, GroupsValuesAndTheFinalTrim)
{
    const Case cases[] = {
        // A group ends at a blank after its first letter; a quote in it is a letter.
        {"/\ta", "\\x09: NULL; a: NULL", UTL_S_OK, ""},
        {"/a\tb", "a: NULL", UTL_S_OK, "\tb"},
        {"/a'x", "a: NULL; ': NULL; x: NULL", UTL_S_OK, ""},
        {"/'b' x", "': NULL; b: ' x'", UTL_S_OK, ""},
        {"/:a", "a: NULL", UTL_S_OK, ""},
        {"/::", "", UTL_S_OK, ""},
        {"/", "", UTL_S_OK, ""},
        {"/ca:b", "c: 'a:b'", UTL_S_OK, ""},
        {"/cvalue", "c: 'value'", UTL_S_OK, ""},
        {"/c", "c: NULL", UTL_S_OK, ""},
        {"/c   ", "c: NULL", UTL_S_OK, ""},
        {"/b   ", "", UTL_E_OPTION_VALUE_MISSING, ""},
        {"/b ''", "", UTL_E_OPTION_VALUE_MISSING, ""},
        {"/b 'abc", "b: 'abc'", UTL_S_OK, ""},
        {"/b'a b' c", "b: 'a b'", UTL_S_OK, "c"},
        {"/b x\ty", "b: 'x'", UTL_S_OK, "y"},
        {"/b \"it's\" z", "b: 'it's'", UTL_S_OK, "z"},
        {"/c\t/a", "c: NULL; a: NULL", UTL_S_OK, ""},
        // Blanks after a value lose only the first; a tab at the end stays.
        {"/b v    w", "b: 'v'", UTL_S_OK, "  w"},
        {"w /a\t", "a: NULL", UTL_S_OK, "w \t"},
        // Plain words and quoted strings are kept whole, "/" inside them too.
        {"a/b 'c d' \"e' f\"", "", UTL_S_OK, "a/b 'c d' \"e' f\""},
        {"ab'c d'e", "", UTL_S_OK, "ab'c d'e"},
        // A quoted string ends at its quote: a "/" right behind it starts a group.
        {"'a b'/a", "a: NULL", UTL_S_OK, "'a b'"},
        {"\"a b\"/b v", "b: 'v'", UTL_S_OK, "\"a b\""},
        {"'open ended", "", UTL_S_OK, "'open ended"},
        {"   ", "", UTL_S_OK, " "},
        {" ", "", UTL_S_OK, ""},
        {"\t", "", UTL_S_OK, "\t"},
        {"  keep /b", "", UTL_E_OPTION_VALUE_MISSING, "  keep "},
        // Letters from 0x80 up reach the runtime sign-extended and match no letter.
        {"/\xE9" "a", "\\xE9: NULL; a: NULL", UTL_S_OK, ""},
        {"/\xFF v", "\\xFF: NULL", UTL_S_OK, "v"},
        {"x \xA0/b", "", UTL_S_OK, "x \xA0/b"},
    };
    for (const Case &c : cases)
        ExpectParses(c, "ab:c::");
}

TEST(ParseOptions, TheSpecificationDecidesWhatALetterTakes)
{
    struct SpecCase {
        const char *spec;
        Case parse;
    } cases[] = {
        {"aa:", {"/a x", "a: NULL", UTL_S_OK, "x"}},
        {"a:a", {"/a x", "a: 'x'", UTL_S_OK, ""}},
        {"", {"/a x", "a: NULL", UTL_S_OK, "x"}},
        {"", {"", "", UTL_S_OK, ""}},
        {"b:", {"/B x", "B: NULL", UTL_S_OK, "x"}},
        {"b", {"/b:", "b: NULL", UTL_S_OK, ""}},
        {":b", {"/b x", "b: NULL", UTL_S_OK, "x"}},
        {"b::", {"/b 'x' y", "b: 'x'", UTL_S_OK, "y"}},
        {"\xE9:", {"/\xE9 v", "\\xE9: NULL", UTL_S_OK, "v"}},
    };
    for (const SpecCase &c : cases)
        ExpectParses(c.parse, c.spec);
}

TEST(ParseOptions, ARejectedLetterStopsTheParseAtOnce)
{
    struct RejectCase {
        std::string line;
        int rejectAtCall;
        std::string calls;
    } cases[] = {
        {"/abc", 1, "a: NULL"},
        {"/abc", 2, "a: NULL; b: 'c'"},
        {"/a /c x /a", 2, "a: NULL; c: 'x'"},
        {"/a /c x /a", 3, "a: NULL; c: 'x'; a: NULL"},
        {"/z", 1, "z: NULL"},
    };
    for (const RejectCase &c : cases) {
        Parsed p = Parse(c.line, "ab:c::", c.rejectAtCall);
        EXPECT_EQ(p.result, UTL_E_OPTION_REJECTED) << c.line << " rejected at " << c.rejectAtCall;
        EXPECT_EQ(p.callCount, c.rejectAtCall) << c.line;
        EXPECT_EQ(p.calls, c.calls) << c.line;
    }
}

int UTL_CALL MustNotBeCalled(char, char *, unsigned int)
{
    ADD_FAILURE() << "callback called";
    return 0;
}

TEST(ParseOptions, NullArgumentsAreRefusedBeforeAnythingIsRead)
{
    char line[] = "/a x ";
    char empty[] = "";
    EXPECT_EQ(UtlParseOptions(line, "ab:c::", nullptr, 0), UTL_E_POINTER);
    EXPECT_STREQ(line, "/a x ");
    EXPECT_EQ(UtlParseOptions(empty, "", nullptr, 0), UTL_E_POINTER);
    EXPECT_EQ(UtlParseOptions(nullptr, "ab:c::", &MustNotBeCalled, 0), UTL_E_POINTER);
    EXPECT_EQ(UtlParseOptions(line, nullptr, &MustNotBeCalled, 0), UTL_E_POINTER);
    EXPECT_STREQ(line, "/a x ");
    EXPECT_EQ(UtlParseOptions(empty, "", &MustNotBeCalled, 0), UTL_S_OK);
}

// Lines drawn from the bytes that matter to the grammar: whatever the line,
// the parse stays inside it, keeps no more than it was given, hands values
// inside the buffer and the user value unchanged, and ends with one of its
// results; a line with no "/" makes no call and loses at most one space at
// each end.
TEST(ParseOptions, GeneratedLinesStayInsideTheBuffer)
{
    const char alphabet[] = {' ', ' ', '\t', '/', '/', 'a', 'b', 'c', ':', 'x', '\'', '"',
                             '\x80', '\xE9', '\xFF', '\n'};
    unsigned int seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (unsigned int n = next() % 24; n > 0; --n)
            line += alphabet[next() % sizeof alphabet];
        Parsed p = Parse(line, round % 2 ? "ab:c::" : "c::b:a", 0);
        ASSERT_TRUE(p.result == UTL_S_OK || p.result == UTL_E_OPTION_VALUE_MISSING)
            << support::Printable(line) << " gave 0x" << std::hex << p.result;
        if (line.find('/') == std::string::npos) {
            std::string trimmed = line;
            if (!trimmed.empty() && trimmed.back() == ' ')
                trimmed.pop_back();
            if (!trimmed.empty() && trimmed.front() == ' ')
                trimmed.erase(0, 1);
            EXPECT_EQ(p.callCount, 0) << support::Printable(line);
            EXPECT_EQ(p.line, trimmed) << support::Printable(line);
        }
    }
}

}  // namespace
