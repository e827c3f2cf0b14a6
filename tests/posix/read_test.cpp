// The Linux text reader on what is not a still regular file: a pipe or a
// FIFO fed piece by piece, a file that grows or is cut short while it is
// read, a device.
// The state of text mode stays with the open file, so the answer is the
// one the bytes give in the order they arrive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "checksum/crc16.h"
#include "morvex.h"
#include "support/file_mode.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

unsigned short Crc(const std::string &bytes)
{
    return Crc16Update(0, reinterpret_cast<const unsigned char *>(bytes.data()),
                       static_cast<std::int32_t>(bytes.size()));
}

// Writes each piece, pausing between them so that each arrives in a read
// of its own; a reader that has stopped early is no error.
void Feed(int descriptor, const std::vector<std::string> &pieces)
{
    for (const std::string &piece : pieces) {
        if (write(descriptor, piece.data(), piece.size()) < 0)
            break;
        std::this_thread::sleep_for(60ms);
    }
    close(descriptor);
}

struct Fed {
    const char *what;
    std::vector<std::string> pieces;
    std::string counted;
};

const Fed kFedCases[] = {
    {"Ctrl-Z ends the data, later pieces are not read", {"ab\x1a", "cd"}, "ab"},
    {"a CR ending a piece keeps the byte after it", {"ab\r", "xy"}, "ab\rxy"},
    {"CR LF split between pieces", {"ab\r", "\nxy"}, "ab\nxy"},
    {"two CRs, then LF", {"a\r", "\r", "\nb"}, "a\r\nb"},
    {"CR, then Ctrl-Z", {"ab\r", "\x1a" "cd"}, "ab\r"},
    {"CR at the very end", {"ab\r"}, "ab\r"},
    {"nothing at all", {}, ""},
};

class SignalIgnored {
public:
    SignalIgnored() : previous_(signal(SIGPIPE, SIG_IGN)) {}
    ~SignalIgnored() { signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int);
};

TEST(TextReader, PipeFedPieceByPiece)
{
    SignalIgnored noBrokenPipe;
    for (const Fed &c : kFedCases) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::thread writer(Feed, ends[1], c.pieces);
        const std::string path = "/dev/fd/" + std::to_string(ends[0]);
        unsigned short checksum = 0xDEAD;
        EXPECT_EQ(UtlFileCRC(path.c_str(), &checksum), 1) << c.what;
        EXPECT_EQ(checksum, Crc(c.counted)) << c.what;
        close(ends[0]);
        writer.join();
    }
}

TEST(TextReader, NamedFifoWaitsForItsWriter)
{
    SignalIgnored noBrokenPipe;
    support::TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const Fed &c : kFedCases) {
        std::thread writer([&] {
            std::this_thread::sleep_for(30ms);
            int descriptor = open(fifo.c_str(), O_WRONLY);
            ASSERT_GE(descriptor, 0);
            Feed(descriptor, c.pieces);
        });
        unsigned short checksum = 0xDEAD;
        EXPECT_EQ(UtlFileCRC(fifo.c_str(), &checksum), 1) << c.what;
        EXPECT_EQ(checksum, Crc(c.counted)) << c.what;
        writer.join();
    }
}

// The data ends at the first Ctrl-Z, whatever is appended after it while
// the file is read: the reader asks for nothing more once it has seen it.
// The appender stops at a bound of its own, so that a slow or stopped run
// cannot fill the volume.
TEST(TextReader, AGrowingFileEndsAtItsFirstCtrlZ)
{
    support::TempDir dir;
    const std::string path = dir / "growing";
    const std::string head = std::string(70000, 'h') + "\r\n\r" + "\x1a";
    ASSERT_TRUE(support::WriteFile(path, head));
    const unsigned short expected = Crc(std::string(70000, 'h') + "\n\r");
    std::atomic<bool> stop{false};
    std::thread appender([&] {
        int descriptor = open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(descriptor, 0);
        const std::string more(4096, 'm');
        constexpr long kMostAppended = 64L << 20;
        for (long appended = 0; !stop.load() && appended < kMostAppended; appended += more.size())
            if (write(descriptor, more.data(), more.size()) < 0)
                break;
        close(descriptor);
    });
    int wrong = 0;
    for (int run = 0; run < 300; ++run) {
        unsigned short checksum = 0;
        if (UtlFileCRC(path.c_str(), &checksum) != 1 || checksum != expected)
            ++wrong;
    }
    stop = true;
    appender.join();
    EXPECT_EQ(wrong, 0) << "of 300 runs";
}

TEST(TextReader, ACharacterDeviceReadsAsItDelivers)
{
    for (int mode : {support::kTextMode, support::kBinaryMode}) {
        support::DefaultFileMode chosen(mode);
        unsigned short checksum = 0xDEAD;
        // An EINTR that an interrupted call of the caller's own left in
        // errno is no answer of the reader's: the end still ends the data.
        errno = EINTR;
        EXPECT_EQ(UtlFileCRC("/dev/null", &checksum), 1) << mode;
        EXPECT_EQ(checksum, 0) << mode;
    }
}

TEST(TextReader, BinaryModeTakesEveryByteAsItArrives)
{
    SignalIgnored noBrokenPipe;
    support::DefaultFileMode binary(support::kBinaryMode);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer(Feed, ends[1], std::vector<std::string>{"ab\r", "\n\x1a", "cd"});
    unsigned short checksum = 0;
    EXPECT_EQ(UtlFileCRC(("/dev/fd/" + std::to_string(ends[0])).c_str(), &checksum), 1);
    EXPECT_EQ(checksum, Crc("ab\r\n\x1a" "cd"));
    close(ends[0]);
    writer.join();
}

// Another thread cuts the file to a whole number of pages and writes it
// back page by page, again and again. Every answer is a failure or the
// checksum of a file of that many x, in either mode (x is no CR, LF or
// Ctrl-Z): never a byte the file did not hold, never a count past its end.
class FileCutWhileRead : public testing::TestWithParam<int> {};

TEST_P(FileCutWhileRead, GivesTheChecksumOfSomeLengthOfIt)
{
    support::DefaultFileMode mode(GetParam());
    constexpr std::size_t kChunk = 4096, kSize = 4 << 20;
    support::TempDir dir;
    const std::string path = dir / "cut", chunk(kChunk, 'x');
    ASSERT_TRUE(support::WriteFile(path, std::string(kSize, 'x')));
    std::set<unsigned short> prefixes;
    std::uint16_t crc = 0;
    for (std::size_t size = 0; size <= kSize; size += kChunk) {
        prefixes.insert(crc);
        crc = Crc16Update(crc, chunk.data(), static_cast<std::int32_t>(kChunk));
    }
    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        int fd = open(path.c_str(), O_WRONLY);
        std::uint32_t state = 1;
        while (fd >= 0 && !stop.load()) {
            state = state * 1103515245u + 12345u;
            auto size = static_cast<off_t>((state >> 8) % (kSize / kChunk) * kChunk);
            if (ftruncate(fd, size) != 0)
                break;
            for (; size < static_cast<off_t>(kSize); size += kChunk)
                if (pwrite(fd, chunk.data(), kChunk, size) != static_cast<ssize_t>(kChunk))
                    break;
        }
        if (fd >= 0)
            close(fd);
    });
    int wrong = 0, failed = 0;
    constexpr int kRuns = 200;
    for (int run = 0; run < kRuns; ++run) {
        unsigned short checksum = 0;
        if (UtlFileCRC(path.c_str(), &checksum) != 1)
            ++failed;
        else if (prefixes.count(checksum) == 0)
            ++wrong;
    }
    stop = true;
    cutter.join();
    EXPECT_EQ(wrong, 0) << "of " << kRuns << " runs, " << failed << " failed";
}

INSTANTIATE_TEST_SUITE_P(EachMode, FileCutWhileRead,
                         testing::Values(support::kBinaryMode, support::kTextMode));

}  // namespace
