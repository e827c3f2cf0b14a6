// The Linux text reader on what is not a still regular file: a pipe or a
// FIFO fed piece by piece, a file that grows while it is read, a device.
// The state of text mode stays with the open file, so the answer is the
// one the bytes give in the order they arrive.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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
        while (!stop.load())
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

}  // namespace
#endif
