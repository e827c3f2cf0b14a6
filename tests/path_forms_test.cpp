/*
 * Pins down how IsUncPath, SplitUncPath and GetRootPath answer for the same path strings. A table
 * gives the expected result of all three for each form, and the later tests take up optional
 * outputs, the limits around kMaxPath and null arguments. Output buffers are mostly filled with
 * '#' before a call, so a test can judge both the text written and the bytes that must stay as
 * they were. The functions need not agree on a path: one that is not in UNC form may still have a
 * root. The tests share only constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "names/path_forms.h"

namespace {

// Outputs start filled with this so that a write that should not happen shows.
constexpr char kUntouched = '#';

// Three outputs for one SplitUncPath call. Each has 8 bytes more than a path buffer, so that
// Untouched() also sees a write just past the normal end.
struct Outputs {
    char server[kPathBufferSize + 8];
    char share[kPathBufferSize + 8];
    char rest[kPathBufferSize + 8];
    Outputs()
    {
        std::memset(server, kUntouched, sizeof server);
        std::memset(share, kUntouched, sizeof share);
        std::memset(rest, kUntouched, sizeof rest);
    }
    bool Untouched() const
    {
        // One index serves all three arrays because they have the same size; giving one a
        // different size would break this loop.
        for (std::size_t i = 0; i < sizeof server; ++i)
            if (server[i] != kUntouched || share[i] != kUntouched || rest[i] != kUntouched)
                return false;
        return true;
    }
};

// A path that is not in UNC form leaves all three outputs as they were.
constexpr const char *kNotSplit = nullptr;

// One path with what each function must give for it. GetRootPath has a result and a text of its
// own, because success with an empty root ("") differs from failure, where nothing is written
// (nullptr).
struct FormCase {
    std::string path;
    int unc;
    const char *server, *share, *rest;  // kNotSplit when SplitUncPath gives 0
    int rootResult;
    const char *root;  // nullptr when the root is not written
};

const FormCase kFormCases[] = {
    {"\\\\srv\\shr\\dir\\file.txt", 1, "srv", "shr", "dir\\file.txt", 1, "\\\\srv\\shr\\"},
    {"\\\\srv/shr/a//b/", 1, "srv", "shr", "a\\b", 0, nullptr},
    {"\\\\srv\\shr/a", 1, "srv", "shr", "a", 1, "\\\\srv\\shr/a\\"},
    {"\\\\srv\\shr\\", 0, kNotSplit, nullptr, nullptr, 1, "\\\\srv\\shr\\"},
    {"\\\\srv\\shr", 0, kNotSplit, nullptr, nullptr, 1, "\\\\srv\\shr\\"},
    {"\\\\srv\\", 0, kNotSplit, nullptr, nullptr, 0, nullptr},
    {"\\\\srv", 0, kNotSplit, nullptr, nullptr, 0, nullptr},
    {"\\\\srv\\\\shr\\a", 0, kNotSplit, nullptr, nullptr, 1, "\\\\srv\\\\"},
    {"\\\\srv\\shr\\\\a", 0, kNotSplit, nullptr, nullptr, 1, "\\\\srv\\shr\\"},
    {"\\\\srv/shr", 0, kNotSplit, nullptr, nullptr, 0, nullptr},
    {"\\\\srv/shr/a", 1, "srv", "shr", "a", 0, nullptr},
    {"//srv/shr/a", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"\\/srv/shr/a", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"\\\\\\srv\\shr\\a", 0, kNotSplit, nullptr, nullptr, 1, "\\\\\\srv\\"},
    {"\\\\a\\b\\c", 1, "a", "b", "c", 1, "\\\\a\\b\\"},
    {"\\\\a\\b/c/", 1, "a", "b", "c", 1, "\\\\a\\b/c/\\"},
    {"\\\\s\\h\\a/b\\\\c//d", 1, "s", "h", "a\\b\\c\\d", 1, "\\\\s\\h\\"},
    {"\\\\", 0, kNotSplit, nullptr, nullptr, 0, nullptr},
    {"\\", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"C:\\dir\\file.txt", 0, kNotSplit, nullptr, nullptr, 1, "C:\\"},
    {"c:\\", 0, kNotSplit, nullptr, nullptr, 1, "c:\\"},
    {"1:\\x", 0, kNotSplit, nullptr, nullptr, 1, "1:\\"},
    {"C:/x", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"C:dir", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"C:", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"\\:\\x", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"\\dir\\file.txt", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"dir\\file.txt", 0, kNotSplit, nullptr, nullptr, 1, ""},
    {"", 0, kNotSplit, nullptr, nullptr, 1, ""},
};

TEST(PathForms, RecognisesSplitsAndRootsEachForm)
{
    for (const FormCase &c : kFormCases) {
        const char *path = c.path.c_str();
        EXPECT_EQ(IsUncPath(path), c.unc) << path;

        Outputs out;
        int split = SplitUncPath(path, out.server, out.share, out.rest);
        // Compares pointers, not text: a null server marks a row that must not split.
        if (c.server == kNotSplit) {
            EXPECT_EQ(split, 0) << path;
            EXPECT_TRUE(out.Untouched()) << path;
        } else {
            EXPECT_EQ(split, 1) << path;
            EXPECT_STREQ(out.server, c.server) << path;
            EXPECT_STREQ(out.share, c.share) << path;
            EXPECT_STREQ(out.rest, c.rest) << path;
        }

        char root[kPathBufferSize + 8];
        std::memset(root, kUntouched, sizeof root);
        EXPECT_EQ(GetRootPath(path, root), c.rootResult) << path;
        if (c.root == nullptr) {
            // Any string written, even an empty one, would replace the first byte, so looking at
            // that one is enough.
            EXPECT_EQ(root[0], kUntouched) << path;
        } else {
            EXPECT_STREQ(root, c.root) << path;
            EXPECT_EQ(root[std::strlen(c.root) + 1], kUntouched) << path;
        }
    }
}

TEST(PathForms, SplitWritesOnlyTheOutputsGiven)
{
    const char *path = "\\\\srv\\shr\\a\\b";
    EXPECT_EQ(SplitUncPath(path, nullptr, nullptr, nullptr), 1);

    Outputs out;
    EXPECT_EQ(SplitUncPath(path, nullptr, out.share, nullptr), 1);
    EXPECT_STREQ(out.share, "shr");
    EXPECT_EQ(out.server[0], kUntouched);
    EXPECT_EQ(out.rest[0], kUntouched);

    Outputs restOnly;
    EXPECT_EQ(SplitUncPath(path, nullptr, nullptr, restOnly.rest), 1);
    EXPECT_STREQ(restOnly.rest, "a\\b");
    EXPECT_EQ(restOnly.server[0], kUntouched);
}

TEST(PathForms, SplitLeavesTheCallersTextAlone)
{
    // A writable array, so that a change made in place would show. The '/' in a/b becomes '\' in
    // out.rest but must stay as it is here.
    char path[] = "\\\\srv/shr\\a/b";
    const std::string before = path;
    Outputs out;
    ASSERT_EQ(SplitUncPath(path, out.server, out.share, out.rest), 1);
    EXPECT_EQ(path, before);
}

TEST(PathForms, UncFormEndsAtAPathBuffer)
{
    struct Case {
        std::size_t length;
        int unc;
    } cases[] = {{kMaxPath - 1, 1}, {kMaxPath, 1}, {kMaxPath + 1, 0}, {kMaxPath + 40, 0}};
    for (const Case &c : cases) {
        // \\srv\shr\ followed by one long component up to the wanted length.
        std::string path = "\\\\srv\\shr\\";
        // The prefix is 10 characters long. The subtraction is unsigned, so a length below 10
        // would wrap round to a huge count.
        path += std::string(c.length - path.size(), 'f');
        EXPECT_EQ(IsUncPath(path.c_str()), c.unc) << c.length;
        Outputs out;
        EXPECT_EQ(SplitUncPath(path.c_str(), out.server, out.share, out.rest), c.unc) << c.length;
        if (c.unc)
            EXPECT_EQ(std::string(out.rest), path.substr(10)) << c.length;
        else
            EXPECT_TRUE(out.Untouched()) << c.length;
    }
}

TEST(PathForms, ShareRootThatWouldNotFitIsRefused)
{
    // With no '\' after the share the root is the path and one more '\'.
    struct Case {
        // Length of the path before the '\' is added: kMaxPath - 1 gives a root of kMaxPath
        // characters, which fits, while kMaxPath gives one too many.
        std::size_t length;
        int result;
    } cases[] = {{kMaxPath - 1, 1}, {kMaxPath, 0}, {kMaxPath + 100, 0}};
    for (const Case &c : cases) {
        std::string path = "\\\\srv\\";
        path += std::string(c.length - path.size(), 's');
        char root[kPathBufferSize + 8];
        std::memset(root, kUntouched, sizeof root);
        EXPECT_EQ(GetRootPath(path.c_str(), root), c.result) << c.length;
        if (c.result)
            EXPECT_EQ(std::string(root), path + "\\") << c.length;
        else
            EXPECT_EQ(root[0], kUntouched) << c.length;
    }

    // A root found by its closing '\' only needs that much room, however
    // long the path behind it.
    std::string longPath = "\\\\srv\\shr\\" + std::string(400, 'x');
    char root[kPathBufferSize];
    EXPECT_EQ(GetRootPath(longPath.c_str(), root), 1);
    EXPECT_STREQ(root, "\\\\srv\\shr\\");

    // A root closed by its '\' fits up to a whole path of its own.
    const Case closed[] = {{kMaxPath - 1, 1}, {kMaxPath, 1}, {kMaxPath + 1, 0}, {kMaxPath + 7, 0}};
    for (const Case &c : closed) {
        // Six characters of prefix and the closing '\' make the 7, so wanted is exactly c.length
        // long. With the x behind it, the path for a root of kMaxPath is itself kMaxPath + 1 long
        // and still succeeds: the limit is on the root, not the path.
        std::string wanted = "\\\\srv\\" + std::string(c.length - 7, 's') + "\\";
        char fitted[kPathBufferSize + 8];
        std::memset(fitted, kUntouched, sizeof fitted);
        EXPECT_EQ(GetRootPath((wanted + "x").c_str(), fitted), c.result) << c.length;
        if (c.result)
            EXPECT_EQ(std::string(fitted), wanted) << c.length;
        else
            EXPECT_EQ(fitted[0], kUntouched) << c.length;
    }
}

TEST(PathForms, NullArgumentsGiveZeroAndWriteNothing)
{
    Outputs out;
    EXPECT_EQ(IsUncPath(nullptr), 0);
    EXPECT_EQ(SplitUncPath(nullptr, out.server, out.share, out.rest), 0);
    EXPECT_TRUE(out.Untouched());
    char root[8];
    std::memset(root, kUntouched, sizeof root);
    EXPECT_EQ(GetRootPath(nullptr, root), 0);
    EXPECT_EQ(root[0], kUntouched);
    // With a buffer, a drive path like this gives 1, so the 0 comes from the null output.
    EXPECT_EQ(GetRootPath("C:\\x", nullptr), 0);
}

}  // namespace
