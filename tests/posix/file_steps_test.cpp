// UtlFileCRC through the Linux reader, with the kernel's read or close
// replaced: read errors after the first block, a failing close, a file that
// will not open, a directory that only its first read tells.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "checksum/crc16.h"
#include "morvex.h"
#include "posix/replaced_entry.h"
#include "support/file_mode.h"
#include "support/temp_dir.h"

namespace {

using platform::posix::systemCalls;
using support::Replaced;

// Block i of the scripted file: bytes that differ from block to block.
std::vector<unsigned char> Block(std::size_t index, int count)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    for (std::size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = static_cast<unsigned char>(j * 31 + index * 7 + 1);
    return bytes;
}

// What each read returns: a byte count, 0 or -1; and whether close works.
struct Script {
    std::vector<int> reads;
    bool closes;
};

struct Calls {
    std::vector<int> opened;  // descriptors
    std::vector<int> read;    // the descriptor of each read
    std::vector<std::size_t> requested;
    std::vector<unsigned short> seenBeforeRead;  // the caller's variable at each read
    std::vector<int> closed;
};

const Script *script;
Calls calls;
const unsigned short *variable;

int OpenRecorded(const char *path, int flags, mode_t mode)
{
    const int descriptor = support::kernel.open(path, flags, mode);
    if (descriptor >= 0)
        calls.opened.push_back(descriptor);
    return descriptor;
}

ssize_t ReadScripted(int descriptor, void *buffer, std::size_t count)
{
    const std::size_t index = calls.requested.size();
    calls.read.push_back(descriptor);
    calls.requested.push_back(count);
    calls.seenBeforeRead.push_back(*variable);
    const int result = index < script->reads.size() ? script->reads[index] : 0;
    if (result > 0) {
        const std::vector<unsigned char> bytes = Block(index, result);
        std::memcpy(buffer, bytes.data(), bytes.size());
    }
    if (result < 0)
        errno = EIO;
    return result;
}

int CloseScripted(int descriptor)
{
    calls.closed.push_back(descriptor);
    const int closed = support::kernel.close(descriptor);
    if (script->closes)
        return closed;
    errno = EIO;
    return -1;
}

TEST(PosixFileSteps, ReadAndCloseFailuresKeepTheChecksumOfWhatWasRead)
{
    support::TempDir temp;
    const std::string path = temp / "file.txt";
    ASSERT_TRUE(support::WriteFile(path, "on disk"));
    // Binary: the scripted bytes reach the checksum as they are.
    support::DefaultFileMode binary(support::kBinaryMode);
    struct Case {
        const char *what;
        Script script;
        int result;
        std::size_t blocksCounted;
    } cases[] = {
        {"three blocks", {{65536, 65536, 10, 0}, true}, 1, 3},
        {"empty file", {{0}, true}, 1, 0},
        {"read error after the first block", {{65536, -1}, true}, 0, 1},
        {"read error at once", {{-1}, true}, 0, 0},
        {"close fails", {{65536, 3, 0}, false}, 0, 2},
        {"read error and close fails", {{100, -1}, false}, 0, 1},
    };
    const std::string windowsPath = temp.path() + "\\file.txt";
    for (const Case &c : cases) {
        unsigned short checksum = 0xDEAD;
        script = &c.script;
        calls = Calls{};
        variable = &checksum;
        {
            Replaced<decltype(systemCalls.open)> open{systemCalls.open, OpenRecorded};
            Replaced<decltype(systemCalls.read)> read{systemCalls.read, ReadScripted};
            Replaced<decltype(systemCalls.close)> close{systemCalls.close, CloseScripted};
            EXPECT_EQ(UtlFileCRC(windowsPath.c_str(), &checksum), c.result) << c.what;
        }
        // The variable is set to 0 once the first read has shown a file.
        std::uint16_t expected = 0;
        std::vector<unsigned short> seen{0xDEAD};
        for (std::size_t i = 0; i < c.blocksCounted; ++i) {
            const std::vector<unsigned char> bytes = Block(i, c.script.reads[i]);
            expected = Crc16Update(expected, bytes.data(), static_cast<std::int32_t>(bytes.size()));
            seen.push_back(expected);
        }
        EXPECT_EQ(checksum, expected) << c.what;
        EXPECT_EQ(calls.seenBeforeRead, seen) << c.what << ": the variable after every block";
        ASSERT_EQ(calls.opened.size(), 1u) << c.what;
        for (int descriptor : calls.read)
            EXPECT_EQ(descriptor, calls.opened[0]) << c.what;
        for (std::size_t requested : calls.requested)
            EXPECT_EQ(requested, 65536u) << c.what;
        EXPECT_EQ(calls.closed, calls.opened) << c.what << ": closed once";
    }
}

TEST(PosixFileSteps, NothingIsTouchedWhenTheFileDoesNotOpenOrAnArgumentIsNull)
{
    const Script none{{}, true};
    script = &none;
    calls = Calls{};
    unsigned short checksum = 0xABCD;
    variable = &checksum;
    Replaced<decltype(systemCalls.open)> open{systemCalls.open, OpenRecorded};
    Replaced<decltype(systemCalls.read)> read{systemCalls.read, ReadScripted};
    Replaced<decltype(systemCalls.close)> close{systemCalls.close, CloseScripted};
    EXPECT_EQ(UtlFileCRC("missing", &checksum), 0);
    EXPECT_EQ(checksum, 0xABCD);
    EXPECT_EQ(UtlFileCRC(nullptr, &checksum), 0);
    EXPECT_EQ(UtlFileCRC("missing", nullptr), 0);
    EXPECT_EQ(checksum, 0xABCD);
    EXPECT_TRUE(calls.opened.empty());
    EXPECT_TRUE(calls.read.empty() && calls.closed.empty());
}

// Linux opens a directory, and only its first read tells: to the caller it
// is a file that did not open, with the error of the read, not of the close.
int CloseSayingEbadf(int descriptor)
{
    calls.closed.push_back(descriptor);
    const int closed = support::kernel.close(descriptor);
    errno = EBADF;
    return closed;
}

TEST(PosixFileSteps, ADirectoryToldByItsFirstReadLeavesTheChecksumAlone)
{
    support::TempDir temp;
    calls = Calls{};
    unsigned short checksum = 0xABCD;
    {
        Replaced<decltype(systemCalls.close)> close{systemCalls.close, CloseSayingEbadf};
        errno = 0;
        EXPECT_EQ(UtlFileCRC(temp.path().c_str(), &checksum), 0);
    }
    EXPECT_EQ(checksum, 0xABCD);
    EXPECT_EQ(errno, EACCES) << "the error of the read, not of the close";
    EXPECT_EQ(calls.closed.size(), 1u) << "what opened is closed";
}

}  // namespace
