// Every vector route of the byte spans against the plain loops, which are
// the reference: every byte value as the one that ends a run, lengths
// around the block size at every alignment within a block, limits, and
// texts or limits that end on the last byte before a page that cannot be
// read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "strings/byte_span_routes.h"
#include "strings/byte_spans.h"
#include "support/page_end.h"

namespace {

using strings::SpanRoutes;
using strings::SpanRoutine;

constexpr std::size_t kUnlimited = strings::kUnlimitedSpan;

struct ByteClass {
    const char *name;
    strings::SpanClass spanClass;
    std::size_t (*span)(const char *);  // the library's own span of the class
};

std::size_t PlainBytesUnlimited(const char *text)
{
    return strings::SpanOfPlainBytes(text, kUnlimited);
}

std::size_t BlanksUnlimited(const char *text)
{
    return strings::Span<strings::SpanClass::kBlanks>(text, kUnlimited);
}

const ByteClass kClasses[] = {
    {"digits", strings::SpanClass::kDigits, strings::SpanOfDigits},
    {"blanks", strings::SpanClass::kBlanks, BlanksUnlimited},
    {"spaces and tabs", strings::SpanClass::kSpacesAndTabs, strings::SpanOfSpacesAndTabs},
    {"plain bytes", strings::SpanClass::kPlainBytes, PlainBytesUnlimited},
};

SpanRoutine RoutineOf(const SpanRoutes &routes, const ByteClass &byteClass)
{
    return routes.routines[static_cast<int>(byteClass.spanClass)];
}

SpanRoutine Plain(const ByteClass &byteClass)
{
    return RoutineOf(strings::kPlainSpanRoutes, byteClass);
}

// The bytes of the class, as the reference takes them.
std::string Members(const ByteClass &byteClass)
{
    std::string members;
    for (int byte = 1; byte < 256; ++byte) {
        const char text[2] = {static_cast<char>(byte), '\0'};
        if (Plain(byteClass)(text, kUnlimited) == 1)
            members += static_cast<char>(byte);
    }
    return members;
}

std::string RunOf(const std::string &members, std::size_t length, std::size_t phase)
{
    std::string run(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        run[i] = members[(i + phase) % members.size()];
    return run;
}

// The routes besides the plain loops that this processor and system run;
// the names go to the output, so that a machine without them is plain to see.
std::vector<const SpanRoutes *> VectorRoutes()
{
    const auto usable = strings::UsableSpanRoutes();
    std::vector<const SpanRoutes *> routes(usable.begin() + 1, usable.end());
    std::printf("[ note     ] vector routes run here:");
    for (const SpanRoutes *route : routes)
        std::printf(" %s", route->name);
    std::printf("%s\n", routes.empty() ? " none" : "");
    return routes;
}

// The library's own spans, their first bytes inline and the rest by the
// chosen route, as one more set of routes.
const SpanRoutes kLibrarySpans = {
    "the library's spans",
    {strings::Span<strings::SpanClass::kDigits>, strings::Span<strings::SpanClass::kBlanks>,
     strings::SpanByBytes<strings::SpanClass::kSpacesAndTabs>,
     strings::SpanByBytes<strings::SpanClass::kPlainBytes>},
};

std::vector<const SpanRoutes *> RoutesUnderTest()
{
    std::vector<const SpanRoutes *> routes = VectorRoutes();
    routes.push_back(&kLibrarySpans);
    return routes;
}

// Texts at every offset of a 64-byte block, for the block walk of the routes.
class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t size) : bytes_(size + 128) {}
    char *At(std::size_t offset, const std::string &text)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(bytes_.data());
        char *start = bytes_.data() + (64 - at % 64) + offset;
        std::copy(text.begin(), text.end(), start);
        start[text.size()] = '\0';
        return start;
    }

private:
    std::vector<char> bytes_;
};

TEST(ByteSpans, EveryByteEndsARunAsInThePlainLoops)
{
    AlignedBuffer buffer(512);
    for (const SpanRoutes *routes : RoutesUnderTest())
        for (const ByteClass &byteClass : kClasses) {
            const std::string members = Members(byteClass);
            ASSERT_FALSE(members.empty()) << byteClass.name;
            // More of the class after the ending byte: the run must stop at it.
            const std::string after = RunOf(members, 70, 3);
            for (std::size_t length = 0; length <= 140; ++length)
                for (int end = 0; end < 256; ++end) {
                    const std::string text = RunOf(members, length, end) +
                                             static_cast<char>(end) + after;
                    const char *at = buffer.At((length * 7 + static_cast<std::size_t>(end)) % 64, text);
                    ASSERT_EQ(RoutineOf(*routes, byteClass)(at, kUnlimited),
                              Plain(byteClass)(at, kUnlimited))
                        << routes->name << ", " << byteClass.name << ": run of " << length
                        << " ended by byte " << end;
                }
        }
}

TEST(ByteSpans, EveryLengthAtEveryAlignmentAsInThePlainLoops)
{
    AlignedBuffer buffer(1200);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 260; ++length)
        lengths.push_back(length);
    for (std::size_t length : {511, 512, 513, 1000})
        lengths.push_back(length);
    for (const SpanRoutes *routes : RoutesUnderTest())
        for (const ByteClass &byteClass : kClasses) {
            const std::string members = Members(byteClass);
            for (std::size_t length : lengths)
                for (std::size_t offset = 0; offset < 64; ++offset)
                    for (const char *end : {"", "\x80x", "|0", "\x7f "}) {
                        const char *at = buffer.At(offset, RunOf(members, length, offset) + end);
                        ASSERT_EQ(RoutineOf(*routes, byteClass)(at, kUnlimited),
                                  Plain(byteClass)(at, kUnlimited))
                            << routes->name << ", " << byteClass.name << ": run of " << length
                            << " at offset " << offset;
                    }
        }
}

TEST(ByteSpans, TheLimitCutsTheRun)
{
    AlignedBuffer buffer(400);
    for (const SpanRoutes *routes : RoutesUnderTest())
        for (const ByteClass &byteClass : kClasses) {
            const std::string members = Members(byteClass);
            // Runs that end in the first blocks too, where the limit may
            // fall before the end the blocks have found.
            for (std::size_t run : {20, 40, 300})
                for (std::size_t offset : {0, 1, 17, 63}) {
                    const char *at = buffer.At(offset, RunOf(members, run, 0) + "\x80");
                    for (std::size_t limit = 0; limit <= run + 10; ++limit)
                        ASSERT_EQ(RoutineOf(*routes, byteClass)(at, limit), Plain(byteClass)(at, limit))
                            << routes->name << ", " << byteClass.name << ": run of " << run
                            << ", limit " << limit << " at offset " << offset;
                }
        }
}

TEST(ByteSpans, ARunThatEndsAtAPageEndReadsNoFurther)
{
    support::PageEnd page;
    std::vector<const SpanRoutes *> routes = RoutesUnderTest();
    routes.push_back(&strings::kPlainSpanRoutes);
    for (const SpanRoutes *route : routes)
        for (const ByteClass &byteClass : kClasses) {
            const std::string members = Members(byteClass);
            for (std::size_t length = 0; length <= 300; ++length) {
                char *at = page.Place(RunOf(members, length, length));
                ASSERT_EQ(RoutineOf(*route, byteClass)(at, kUnlimited), length)
                    << route->name << ", " << byteClass.name << ": run of " << length;
                // No terminator: the limit alone ends the run, at the page's end.
                at[length] = members[0];
                ASSERT_EQ(RoutineOf(*route, byteClass)(at, length + 1), length + 1)
                    << route->name << ", " << byteClass.name << ": run of " << length + 1
                    << " to the page's end, limited";
            }
        }
}

// The library's spans: the plain loop over the first bytes, then the
// chosen route.
TEST(ByteSpans, TheLibrarysSpansAnswerAsThePlainLoops)
{
    AlignedBuffer buffer(700);
    support::PageEnd page;
    for (const ByteClass &byteClass : kClasses) {
        const std::string members = Members(byteClass);
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::string run = RunOf(members, length, 1);
            EXPECT_EQ(byteClass.span(page.Place(run)), length) << byteClass.name << ": run of " << length;
            const char *at = buffer.At(length % 64, run + "\x80" + run);
            EXPECT_EQ(byteClass.span(at), length) << byteClass.name << ": run of " << length;
        }
    }
    const char *plain = buffer.At(5, std::string(100, 'a'));
    for (std::size_t limit = 0; limit <= 110; ++limit)
        EXPECT_EQ(strings::SpanOfPlainBytes(plain, limit), limit < 100 ? limit : 100) << limit;
}

// Whether a whole text is of the class, as the plain loop tells it: every
// byte ending a run at every offset of a block, and runs to a page's end.
template <strings::SpanClass Class>
void ExpectAllInClassAsThePlainLoop(const ByteClass &byteClass)
{
    AlignedBuffer buffer(200);
    const std::string members = Members(byteClass);
    for (std::size_t length = 0; length <= 70; ++length)
        for (int end = 0; end < 256; ++end) {
            const std::string text = RunOf(members, length, end) + static_cast<char>(end) + members;
            const char *at = buffer.At((length * 7 + static_cast<std::size_t>(end)) % 64, text);
            ASSERT_EQ(strings::AllInClass<Class>(at), at[Plain(byteClass)(at, kUnlimited)] == '\0')
                << byteClass.name << ": run of " << length << " ended by byte " << end;
        }
    support::PageEnd page;
    for (std::size_t length = 0; length <= 300; ++length)
        ASSERT_TRUE(strings::AllInClass<Class>(page.Place(RunOf(members, length, length))))
            << byteClass.name << ": run of " << length << " to the page's end";
}

TEST(ByteSpans, AWholeTextOfTheClassAsInThePlainLoops)
{
    ExpectAllInClassAsThePlainLoop<strings::SpanClass::kDigits>(kClasses[0]);
    ExpectAllInClassAsThePlainLoop<strings::SpanClass::kBlanks>(kClasses[1]);
    ExpectAllInClassAsThePlainLoop<strings::SpanClass::kSpacesAndTabs>(kClasses[2]);
    ExpectAllInClassAsThePlainLoop<strings::SpanClass::kPlainBytes>(kClasses[3]);
}

}  // namespace
