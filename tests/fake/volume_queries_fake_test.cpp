// The volume queries with answers that no machine gives on demand: exactly
// 4 GiB free, no figure at all, a component length of exactly 12. What the
// Windows build asks of its kernel on the way is tested in win32/.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fake/fake_os.h"
#include "morvex.h"

namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

std::optional<std::string> Text(const char *text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// What a volume service was asked: the path and the root beside it.
struct Question {
    std::optional<std::string> path, root;
    bool operator==(const Question &) const = default;
};

std::string Shown(const std::optional<std::string> &text)
{
    return text ? "\"" + *text + "\"" : "NULL";
}

TEST(DiskFreeSpaceFake, TheFigureIsCutAt4GiB)
{
    struct Case {
        std::optional<std::uint64_t> bytes;
        unsigned int result;
    } cases[] = {
        {3 * kGiB, 3221225472u},
        {4 * kGiB - 1, 0xFFFFFFFFu},
        {4 * kGiB, 0xFFFFFFFFu},
        {1024 * kGiB, 0xFFFFFFFFu},
        {UINT64_MAX, 0xFFFFFFFFu},
        {1, 1},
        {0, 0},
        {std::nullopt, 0},
    };
    for (const Case &c : cases) {
        fake::Reset();
        fake::os.VolumeFreeBytes = [&](const char *, const char *) { return c.bytes; };
        EXPECT_EQ(UtlGetDiskFreeSpace("C:\\dir"), c.result)
            << (c.bytes ? std::to_string(*c.bytes) : "no figure");
    }
    fake::Reset();
}

TEST(DiskFreeSpaceFake, AsksWithThePathAndItsRoot)
{
    struct Case {
        const char *path;
        Question asked;
    } cases[] = {
        {"C:\\dir\\file", {"C:\\dir\\file", "C:\\"}},
        {"\\\\srv\\shr\\dir", {"\\\\srv\\shr\\dir", "\\\\srv\\shr\\"}},
        {"C:dir", {"C:dir", ""}},  // no root of its own: the empty root
        {"dir\\file", {"dir\\file", ""}},
        {"\\\\srv", {"\\\\srv", std::nullopt}},  // no root at all
        {nullptr, {std::nullopt, std::nullopt}},
    };
    for (const Case &c : cases) {
        std::vector<Question> asked;
        fake::Reset();
        fake::os.VolumeFreeBytes = [&](const char *path, const char *root) {
            asked.push_back({Text(path), Text(root)});
            return std::optional<std::uint64_t>(4096000);
        };
        EXPECT_EQ(UtlGetDiskFreeSpace(c.path), 4096000u) << Shown(Text(c.path));
        EXPECT_EQ(asked, std::vector<Question>{c.asked}) << Shown(Text(c.path));
    }
    fake::Reset();
}

TEST(LongFilenameFake, TwelveCountsOnlyOnTheCurrentDirectorysVolume)
{
    struct Case {
        const char *path;
        std::optional<unsigned int> length;
        int result;
        std::vector<Question> asked;
    } cases[] = {
        {"X:\\a", 255, 1, {{"X:\\a", "X:\\"}}},
        {"X:\\a", 13, 1, {{"X:\\a", "X:\\"}}},
        {"X:\\a", 12, 0, {{"X:\\a", "X:\\"}}},
        {"\\\\srv\\shr\\a", 255, 1, {{"\\\\srv\\shr\\a", "\\\\srv\\shr\\"}}},
        {"a", 12, 1, {{"a", ""}}},
        {"a", 11, 0, {{"a", ""}}},
        {"X:a", 12, 1, {{"X:a", ""}}},
        {"X:/a", 12, 1, {{"X:/a", ""}}},
        {"\\a", 12, 1, {{"\\a", ""}}},
        {nullptr, 12, 1, {{std::nullopt, ""}}},
        {"X:\\a", std::nullopt, 0, {{"X:\\a", "X:\\"}}},
        {"a", std::nullopt, 0, {{"a", ""}}},
        {"\\\\srv", 255, 0, {}},  // no root at all: nothing asked
    };
    for (const Case &c : cases) {
        std::vector<Question> asked;
        fake::Reset();
        fake::os.LongestNameComponent = [&](const char *path, const char *root) {
            asked.push_back({Text(path), Text(root)});
            return c.length;
        };
        const std::string shown = Shown(Text(c.path));
        EXPECT_EQ(UtlLongFilenameSupported(c.path), c.result)
            << shown << " with " << (c.length ? std::to_string(*c.length) : "no answer");
        EXPECT_EQ(asked, c.asked) << shown;
    }
    fake::Reset();
}

}  // namespace
