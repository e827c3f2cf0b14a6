// UtlFileCRC where the runtime misbehaves on purpose: read errors after the
// first block, a failing close, a file that will not open; and the file
// mode, which passes only the two modes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fake/fake_os.h"
#include "morvex.h"
#include "checksum/crc16.h"

namespace {

// Put into the reader by the scripted open and checked by Install's read and close, which shows
// that the library hands on the reader it was given.
constexpr int kDescriptor = 7;

// Block i of the scripted file: bytes that differ from block to block.
std::vector<unsigned char> Block(std::size_t index, int count)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    // The cast keeps the low 8 bits. Block 0 begins 1, 32, 63 and block 1 begins 8, 39, 70, so
    // blocks taken in the wrong order do not look alike.
    for (std::size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = static_cast<unsigned char>(j * 31 + index * 7 + 1);
    return bytes;
}

struct Script {
    std::vector<int> reads;  // what each read returns: a byte count, 0 or -1
    bool closes;
};

struct Calls {
    std::vector<std::string> opened;
    std::vector<unsigned int> requested;
    std::vector<unsigned short> seenBeforeRead;  // the caller's variable at each read
    int closed = 0;
};

// The lambdas keep references to script and calls and the pointer to variable, so all three must
// outlive the calls made to the library.
void Install(const Script &script, Calls &calls, const unsigned short *variable)
{
    fake::Reset();
    fake::os.OpenFileReader = [&calls](const char *path, platform::FileReader &reader) {
        calls.opened.push_back(path);
        reader = platform::FileReader{kDescriptor, true, false, -1, false};
        return true;
    };
    fake::os.ReadFileBlock = [&script, &calls, variable](platform::FileReader &reader,
                                                         unsigned char *buffer, unsigned int count) {
        EXPECT_EQ(reader.descriptor, kDescriptor);
        // The number of requests so far is the index of this read, so it has to be taken before
        // the new request is added.
        std::size_t index = calls.requested.size();
        calls.requested.push_back(count);
        calls.seenBeforeRead.push_back(*variable);
        // Reads beyond the script return 0, the end of the file, so a caller that reads on still
        // comes to a stop.
        int result = index < script.reads.size() ? script.reads[index] : 0;
        if (result > 0) {
            // The scripted count is copied without a look at the size asked for, so no entry in a
            // script may exceed 65536, the size the test expects in each request.
            std::vector<unsigned char> bytes = Block(index, result);
            std::memcpy(buffer, bytes.data(), bytes.size());
        }
        return result;
    };
    fake::os.CloseFileReader = [&script, &calls](platform::FileReader &reader) {
        EXPECT_EQ(reader.descriptor, kDescriptor);
        ++calls.closed;
        return script.closes;
    };
}

// A failed read or close turns the result to 0, yet the variable still holds the checksum of the
// blocks read before it.
TEST(FileCRCFake, ReadAndCloseFailuresKeepTheChecksumOfWhatWasRead)
{
    struct Case {
        const char *what;
        Script script;
        int result;
        // The number of reads that deliver bytes: {65536, -1} counts 1, and {65536, 3, 0} counts 2
        // even though the close fails.
        std::size_t blocksCounted;
    } cases[] = {
        {"three blocks", {{65536, 65536, 10, 0}, true}, 1, 3},
        {"empty file", {{0}, true}, 1, 0},
        {"read error after the first block", {{65536, -1}, true}, 0, 1},
        {"read error at once", {{-1}, true}, 0, 0},
        {"close fails", {{65536, 3, 0}, false}, 0, 2},
        {"read error and close fails", {{100, -1}, false}, 0, 1},
    };
    for (const Case &c : cases) {
        Calls calls;
        unsigned short checksum = 0xDEAD;
        Install(c.script, calls, &checksum);
        EXPECT_EQ(UtlFileCRC("some\\file.txt", &checksum), c.result) << c.what;

        // The variable is set to 0 once the first read has shown a file.
        std::uint16_t expected = 0;
        // The first read still sees the caller's 0xDEAD, and each later one sees the checksum up
        // to the block before. The list is one longer than the blocks counted, so comparing it
        // also proves that no read follows a 0 or a -1.
        std::vector<unsigned short> seen{0xDEAD};
        for (std::size_t i = 0; i < c.blocksCounted; ++i) {
            std::vector<unsigned char> bytes = Block(i, c.script.reads[i]);
            expected = Crc16Update(expected, bytes.data(), static_cast<std::int32_t>(bytes.size()));
            seen.push_back(expected);
        }
        // With no block counted this expects 0, for the empty file and also for a -1 from the very
        // first read.
        EXPECT_EQ(checksum, expected) << c.what;
        EXPECT_EQ(calls.seenBeforeRead, seen) << c.what << ": the variable after every block";
        EXPECT_EQ(calls.opened, std::vector<std::string>{"some\\file.txt"}) << c.what;
        // The full size is asked for again even after the 10-byte block: a short read does not
        // count as the end of the file.
        for (unsigned int requested : calls.requested)
            EXPECT_EQ(requested, 65536u) << c.what;
        EXPECT_EQ(calls.closed, 1) << c.what;
    }
}

TEST(FileCRCFake, NothingIsTouchedWhenTheFileDoesNotOpenOrAnArgumentIsNull)
{
    int opens = 0, reads = 0, closes = 0;
    fake::Reset();
    fake::os.OpenFileReader = [&opens](const char *, platform::FileReader &) {
        ++opens;
        return false;
    };
    fake::os.ReadFileBlock = [&reads](platform::FileReader &, unsigned char *, unsigned int) {
        ++reads;
        return -1;
    };
    fake::os.CloseFileReader = [&closes](platform::FileReader &) {
        ++closes;
        return true;
    };
    unsigned short checksum = 0xABCD;
    EXPECT_EQ(UtlFileCRC("missing", &checksum), 0);
    EXPECT_EQ(checksum, 0xABCD);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(UtlFileCRC(nullptr, &checksum), 0);
    EXPECT_EQ(UtlFileCRC("missing", nullptr), 0);
    EXPECT_EQ(checksum, 0xABCD);
    // Still 1 from the first call, so neither call with a NULL argument got as far as the open.
    EXPECT_EQ(opens, 1) << "a NULL argument opens nothing";
    EXPECT_EQ(reads + closes, 0);
}

// Linux opens a directory, and only its first read tells: to the caller it
// is a file that did not open.
TEST(FileCRCFake, ADirectoryToldByItsFirstReadLeavesTheChecksumAlone)
{
    int reads = 0, closes = 0;
    fake::Reset();
    fake::os.OpenFileReader = [](const char *, platform::FileReader &reader) {
        reader = platform::FileReader{kDescriptor, true, false, -1, false};
        return true;
    };
    fake::os.ReadFileBlock = [&reads](platform::FileReader &, unsigned char *, unsigned int) {
        ++reads;
        errno = EACCES;
        // Unlike a -1 from the first read, which leaves 0 in the variable, kNoFile must leave the
        // caller's 0xABCD as it was.
        return platform::kNoFile;
    };
    fake::os.CloseFileReader = [&closes](platform::FileReader &) {
        ++closes;
        // The close succeeds but overwrites errno, so the EACCES expected below survives only if
        // the library preserves it across the close.
        errno = EBADF;
        return true;
    };
    unsigned short checksum = 0xABCD;
    errno = 0;
    EXPECT_EQ(UtlFileCRC("a directory", &checksum), 0);
    EXPECT_EQ(checksum, 0xABCD);
    EXPECT_EQ(errno, EACCES) << "the error of the read, not of the close";
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(closes, 1) << "what opened is closed";
    fake::Reset();
}

TEST(FileModeFake, OnlyTheTwoModesReachThePlatform)
{
    std::vector<int> passed;
    fake::Reset();
    fake::os.SetDefaultFileMode = [&passed](int mode) {
        passed.push_back(mode);
        // The answer depends on the order of the calls, not on the mode passed: text for the
        // first, binary afterwards. Each must come back to the caller unchanged.
        return passed.size() == 1 ? UTL_O_TEXT : UTL_O_BINARY;
    };
    EXPECT_EQ(UtlSetDefaultFileMode(UTL_O_BINARY), UTL_O_TEXT);
    EXPECT_EQ(UtlSetDefaultFileMode(UTL_O_TEXT), UTL_O_BINARY);
    // The fake never answers -1 here, so that result comes from the library itself; the list
    // checked below confirms that none of these modes was passed on.
    for (int mode : {0, -1, UTL_O_TEXT | UTL_O_BINARY, 0x0001, 0x4001, 0x20000})
        EXPECT_EQ(UtlSetDefaultFileMode(mode), -1) << mode;
    EXPECT_EQ(passed, (std::vector<int>{UTL_O_BINARY, UTL_O_TEXT}));
    fake::Reset();
}

}  // namespace
