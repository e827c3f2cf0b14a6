// The file reader that UtlFileCRC relies on: msvcrt's reads on Windows, the
// library's own text mode on Linux. Both builds must deliver
// the same bytes; where one block ends and the next begins may differ (a CR
// at a block end is resolved on either side of the boundary).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/os.h"
#include "support/file_mode.h"
#include "support/temp_dir.h"

namespace {

constexpr unsigned int kBlock = 65536;

// Everything read until the first read that returns 0 or less, and that one's result.
struct Reads {
    std::string bytes;
    int last;
};

Reads ReadAll(platform::FileReader &reader)
{
    Reads reads{{}, 0};
    std::vector<unsigned char> buffer(kBlock);
    int count;
    while ((count = platform::ReadFileBlock(reader, buffer.data(), kBlock)) > 0)
        reads.bytes.append(reinterpret_cast<const char *>(buffer.data()), static_cast<std::size_t>(count));
    reads.last = count;
    return reads;
}

TEST(RuntimeRead, TextModeTranslatesAcrossBlocksAndEndsAtCtrlZ)
{
    const std::string a(kBlock - 1, 'a'), b(kBlock, 'b');
    struct Case {
        const char *what;
        std::string file;
        std::string delivered;
    } cases[] = {
        {"CR LF across blocks", a + "\r\nz", a + "\nz"},
        {"lone CR at a block end", a + "\rz", a + "\rz"},
        {"CR at the end of the file", a + "\r", a + "\r"},
        {"Ctrl-Z ends the data", "ab\r\n\x1a" "cd", "ab\n"},
        {"Ctrl-Z first in the second block", b + "\x1a" "zz", b},
        {"CR, then Ctrl-Z in the next block", a + "\r\x1a" "z", a + "\r"},
    };
    support::TempDir dir;
    for (const Case &c : cases) {
        std::string path = dir / "file";
        ASSERT_TRUE(support::WriteFile(path, c.file)) << c.what;
        platform::FileReader reader;
        ASSERT_TRUE(platform::OpenFileReader(path.c_str(), reader)) << c.what;
        Reads reads = ReadAll(reader);
        EXPECT_EQ(reads.bytes, c.delivered) << c.what;
        EXPECT_EQ(reads.last, 0) << c.what;
        unsigned char buffer[16];
        EXPECT_EQ(platform::ReadFileBlock(reader, buffer, 16), 0) << c.what << ": read again";
        EXPECT_TRUE(platform::CloseFileReader(reader)) << c.what;
    }
}

TEST(RuntimeRead, TheModeIsFixedWhenTheFileOpens)
{
    support::TempDir dir;
    const std::string path = dir / "file", bytes = "a\r\nb\x1a" "c";
    ASSERT_TRUE(support::WriteFile(path, bytes));

    platform::FileReader text, binary;
    {
        support::DefaultFileMode mode(support::kTextMode);
        ASSERT_TRUE(platform::OpenFileReader(path.c_str(), text));
    }
    {
        support::DefaultFileMode mode(support::kBinaryMode);
        ASSERT_TRUE(platform::OpenFileReader(path.c_str(), binary));
    }
    EXPECT_EQ(ReadAll(text).bytes, "a\nb") << "opened in text mode";
    EXPECT_EQ(ReadAll(binary).bytes, bytes) << "opened in binary mode";
    for (platform::FileReader *reader : {&text, &binary})
        EXPECT_TRUE(platform::CloseFileReader(*reader));
}

// A missing name does not open; a directory either does not open
// (Windows) or opens and answers its first read with kNoFile (Linux, which
// can only tell it so without asking twice). Either way errno says why.
TEST(RuntimeRead, WhatIsNoFileDoesNotOpen)
{
    support::TempDir dir;
    const std::string missing = dir / "missing";
    for (const std::string &path : {missing, std::string("")}) {
        platform::FileReader reader;
        errno = 0;
        EXPECT_FALSE(platform::OpenFileReader(path.c_str(), reader)) << "'" << path << "'";
        EXPECT_NE(errno, 0) << "'" << path << "'";
    }
    for (int mode : {support::kTextMode, support::kBinaryMode}) {
        support::DefaultFileMode inMode(mode);
        platform::FileReader reader;
        errno = 0;
        if (platform::OpenFileReader(dir.path().c_str(), reader)) {
            unsigned char buffer[16];
            EXPECT_EQ(platform::ReadFileBlock(reader, buffer, sizeof buffer), platform::kNoFile)
                << "mode " << mode;
            EXPECT_TRUE(platform::CloseFileReader(reader));
        }
        EXPECT_EQ(errno, EACCES) << "mode " << mode;
    }
}

}  // namespace
