// UtlFileCRC and the Linux reader under it, with the kernel's read, close
// or read-ahead advice replaced: reads cut short, interrupted or failing at
// each step of text mode, read errors after the first block, a failing
// close, a file that will not open, a directory that only its first read
// tells, and the advice that a large file will be read to its end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "checksum/crc16.h"
#include "morvex.h"
#include "platform/os.h"
#include "posix/replaced_entry.h"
#include "support/file_mode.h"
#include "support/guarded_buffer.h"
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

// The kernel's reads as a pipe gives them: each piece, or what of it fits
// the request, in a read of its own; an error is one failing read; after the
// last piece every read finds the end.
struct Piece {
    std::string bytes;
    int error;  // 0 for bytes
};

Piece Bytes(std::string bytes)
{
    return {std::move(bytes), 0};
}

Piece Fails(int error)
{
    return {"", error};
}

std::deque<Piece> pieces;
std::vector<int> readDescriptors;

ssize_t ReadPieces(int descriptor, void *buffer, std::size_t count)
{
    readDescriptors.push_back(descriptor);
    if (pieces.empty())
        return 0;
    Piece &piece = pieces.front();
    if (piece.error != 0) {
        errno = piece.error;
        pieces.pop_front();
        return -1;
    }
    const std::size_t given = piece.bytes.size() < count ? piece.bytes.size() : count;
    std::memcpy(buffer, piece.bytes.data(), given);
    piece.bytes.erase(0, given);
    if (piece.bytes.empty())
        pieces.pop_front();
    return static_cast<ssize_t>(given);
}

const char *ErrorName(int error)
{
    switch (error) {
    case EINTR: return "EINTR";
    case EAGAIN: return "EAGAIN";
    case EIO: return "EIO";
    case EACCES: return "EACCES";
    default: return "other";
    }
}

struct Advice {
    int descriptor;
    off_t at, length;
    int advice;
    std::size_t block;  // the number of the block whose read gave it, from 1
};

std::vector<Advice> advice;
std::size_t blocksDelivered;

int AdviseRecorded(int descriptor, off_t at, off_t length, int what)
{
    advice.push_back({descriptor, at, length, what, blocksDelivered + 1});
    return 0;
}

// Reads a file whose reads are `script` through a buffer of `size` bytes
// with guards on both sides, until the end or ten reads: each block and
// "|", each failure as <its errno>, a directory as <no file: its errno>.
std::string Transcript(const std::vector<Piece> &script, unsigned int size)
{
    support::TempDir temp;
    const std::string path = temp / "file";
    EXPECT_TRUE(support::WriteFile(path, "on disk"));
    pieces.assign(script.begin(), script.end());
    readDescriptors.clear();
    advice.clear();
    blocksDelivered = 0;
    Replaced<decltype(systemCalls.read)> read{systemCalls.read, ReadPieces};
    Replaced<decltype(systemCalls.posix_fadvise)> advise{systemCalls.posix_fadvise,
                                                         AdviseRecorded};
    platform::FileReader reader;
    if (!platform::OpenFileReader(path.c_str(), reader))
        return "<did not open>";
    support::GuardedBuffer buffer("", size, 0x5A);
    std::string transcript;
    for (int reads = 0; reads < 10; ++reads) {
        const int count = platform::ReadFileBlock(
            reader, reinterpret_cast<unsigned char *>(buffer.data()), size);
        if (count == 0)
            break;
        if (count == platform::kNoFile)
            transcript += std::string("<no file: ") + ErrorName(errno) + ">";
        else if (count < 0)
            transcript += std::string("<") + ErrorName(errno) + ">";
        else if (static_cast<unsigned int>(count) > size)
            transcript.append("<more bytes than the buffer holds>");
        else
            transcript += std::string(buffer.data(), static_cast<std::size_t>(count)) + "|";
        if (count > 0)
            ++blocksDelivered;
    }
    if (!buffer.GuardsIntact())
        transcript += "<written past the buffer>";
    EXPECT_TRUE(platform::CloseFileReader(reader));
    return transcript;
}

TEST(PosixReaderSteps, EveryStepOfAReadMayBeCutShortInterruptedOrFail)
{
    struct Case {
        const char *what;
        int mode;
        unsigned int size;
        std::vector<Piece> script;
        std::string transcript;
    } cases[] = {
        {"short reads", support::kTextMode, 8, {Bytes("ab"), Bytes("cd")}, "ab|cd|"},
        {"a read interrupted", support::kTextMode, 8, {Fails(EINTR), Bytes("abc")}, "abc|"},
        {"nothing to read now", support::kTextMode, 8, {Bytes("ab"), Fails(EAGAIN), Bytes("cd")},
         "ab|<EAGAIN>cd|"},
        {"a failing read", support::kTextMode, 8, {Bytes("ab"), Fails(EIO)}, "ab|<EIO>"},
        {"CR at a block end, LF in the next read", support::kTextMode, 8,
         {Bytes("ab\r"), Bytes("\ncd")}, "ab\n|cd|"},
        {"CR at a block end, the read of the next byte interrupted", support::kTextMode, 8,
         {Bytes("ab\r"), Fails(EINTR), Bytes("\ncd")}, "ab\n|cd|"},
        {"CR at a block end, the read of the next byte fails", support::kTextMode, 8,
         {Bytes("ab\r"), Fails(EIO)}, "<EIO>"},
        {"CR at a block end, then the end", support::kTextMode, 8, {Bytes("ab\r")}, "ab\r|"},
        {"CR at a block end, then another byte", support::kTextMode, 8,
         {Bytes("ab\r"), Bytes("xy")}, "ab\r|xy|"},
        {"the byte held, then the end", support::kTextMode, 8, {Bytes("ab\r"), Bytes("x")},
         "ab\r|x|"},
        {"the byte held, the next read interrupted", support::kTextMode, 8,
         {Bytes("ab\r"), Bytes("x"), Fails(EINTR), Bytes("yz")}, "ab\r|xyz|"},
        {"the byte held, the next read fails", support::kTextMode, 8,
         {Bytes("ab\r"), Bytes("x"), Fails(EIO), Bytes("yz")}, "ab\r|<EIO>xyz|"},
        {"a held CR meets its LF after a failure", support::kTextMode, 8,
         {Bytes("ab\r"), Bytes("\r"), Fails(EIO), Bytes("\ncd")}, "ab\r|<EIO>\ncd|"},
        {"the byte held in a full buffer", support::kTextMode, 4,
         {Bytes("abc\r"), Bytes("xyz12")}, "abc\r|xyz1|2|"},
        {"a buffer of one byte", support::kTextMode, 1, {Bytes("a\r\nb\r")}, "a|\n|b|\r|"},
        {"Ctrl-Z ends the data", support::kTextMode, 8, {Bytes("ab\x1a" "cd"), Bytes("ef")},
         "ab|"},
        {"Ctrl-Z after a CR at a block end", support::kTextMode, 8,
         {Bytes("ab\r"), Bytes("\x1a" "cd")}, "ab\r|"},
        {"binary: every byte, reads interrupted", support::kBinaryMode, 8,
         {Bytes("ab\r"), Fails(EINTR), Bytes("\n\x1a"), Bytes("cd")}, "ab\r|\n\x1a|cd|"},
        {"binary: nothing to read now", support::kBinaryMode, 8,
         {Fails(EAGAIN), Bytes("ab")}, "<EAGAIN>ab|"},
        {"a directory, in text mode", support::kTextMode, 8, {Fails(EISDIR)},
         "<no file: EACCES>"},
        {"a directory, in binary mode", support::kBinaryMode, 8, {Fails(EISDIR)},
         "<no file: EACCES>"},
    };
    for (const Case &c : cases) {
        support::DefaultFileMode mode(c.mode);
        EXPECT_EQ(Transcript(c.script, c.size), c.transcript) << c.what;
    }
}

// The advice that the file will be read to its end is given once, after
// the first block that fills more than half the buffer, as text mode
// delivers it; it concerns the whole file the reader opened.
TEST(PosixReaderSteps, ReadAheadIsAdvisedOnceAReadFillsMoreThanHalfTheBuffer)
{
    constexpr std::size_t kNever = 0;
    struct Case {
        const char *what;
        int mode;
        std::vector<Piece> script;
        std::size_t block;  // whose read gives the advice
    } cases[] = {
        {"half the buffer, twice", support::kBinaryMode, {Bytes("abcd"), Bytes("efgh")}, kNever},
        {"half, then more", support::kBinaryMode, {Bytes("abcd"), Bytes("efghi")}, 2},
        {"full blocks", support::kBinaryMode, {Bytes("abcdefghabcdefghab")}, 1},
        {"a failing read", support::kBinaryMode, {Fails(EIO)}, kNever},
        {"an empty file", support::kBinaryMode, {}, kNever},
        {"text: eight bytes delivered as four", support::kTextMode, {Bytes("\r\n\r\n\r\n\r\n")},
         kNever},
        {"text: nine bytes delivered as six", support::kTextMode, {Bytes("a\r\nb\r\nc\r\n")}, 1},
    };
    for (const Case &c : cases) {
        support::DefaultFileMode mode(c.mode);
        Transcript(c.script, 8);
        if (c.block == kNever) {
            EXPECT_TRUE(advice.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(advice.size(), 1u) << c.what;
        EXPECT_EQ(advice[0].block, c.block) << c.what;
        ASSERT_FALSE(readDescriptors.empty()) << c.what;
        EXPECT_EQ(advice[0].descriptor, readDescriptors[0]) << c.what;
        EXPECT_EQ(advice[0].at, 0) << c.what;
        EXPECT_EQ(advice[0].length, 0) << c.what;
        EXPECT_EQ(advice[0].advice, POSIX_FADV_SEQUENTIAL) << c.what;
    }
}

}  // namespace
