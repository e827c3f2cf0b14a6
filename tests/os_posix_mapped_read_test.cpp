// The Linux checksum of large files from a mapping: the same answers as the
// reads, and no SIGBUS for the caller when the file is cut short under the
// mapping, while a program's own handler still gets its own faults.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "checksum/crc16.h"
#include "morvex.h"
#include "platform/posix_mapping_guard.h"
#include "support/file_mode.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;

// qemu-user hands an s390x program the address of a bus error with its two
// 32-bit halves swapped, so no handler can find the range that faulted; a
// real s390x system reports the address.
#if defined(MORVEX_UNDER_QEMU) && defined(__s390x__)
constexpr bool kFaultAddressGarbled = true;
#else
constexpr bool kFaultAddressGarbled = false;
#endif
constexpr const char *kGarbledReason =
    "qemu-user reports the address of an s390x bus error with its halves swapped";

unsigned short Crc(const std::string &bytes)
{
    return Crc16Update(0, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

std::string Varied(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char &c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// Reads every byte of the range, as the checksum does, counting those that
// are still x.
std::size_t CountX(const void *begin, std::size_t length)
{
    const volatile unsigned char *p = static_cast<const volatile unsigned char *>(begin);
    std::size_t count = 0;
    for (std::size_t i = 0; i < length; ++i)
        count += p[i] == 'x';
    return count;
}

TEST(MappedRead, LargeFilesGiveTheChecksumOfTheirBytes)
{
    support::DefaultFileMode binary(support::kBinaryMode);
    support::TempDir dir;
    // Around the size from which the file is mapped, and a last piece
    // that ends within a page.
    for (std::size_t size : {65536 + kMiB - 1, 65536 + kMiB, 3 * kMiB + 4097, 5 * kMiB}) {
        const std::string path = dir / "large", bytes = Varied(size);
        ASSERT_TRUE(support::WriteFile(path, bytes)) << size;
        unsigned short checksum = 0;
        EXPECT_EQ(UtlFileCRC(path.c_str(), &checksum), 1) << size;
        EXPECT_EQ(checksum, Crc(bytes)) << size;
    }
}

// The mapped part starts after the first block of 64 KiB and is taken in
// pieces of 1 MiB and spans of 64 KiB: pairs and Ctrl-Z across each of
// these ends, where the file ends, and a first block whose last CR was
// resolved by a read ahead.
TEST(MappedRead, LargeTextFilesGiveTheChecksumOfWhatTextModeDelivers)
{
    support::DefaultFileMode text(support::kTextMode);
    constexpr std::size_t kFirst = 65536, kPieceEnd = kFirst + kMiB, kSize = 3 * kMiB;
    struct Placed {
        std::size_t at;
        const char *bytes;
    };
    struct Case {
        const char *what;
        std::vector<Placed> placed;
        std::size_t size;
    } cases[] = {
        {"CR LF across the end of a piece", {{kPieceEnd - 1, "\r\n"}}, kSize},
        {"a lone CR at the end of a piece", {{kPieceEnd - 1, "\rz"}}, kSize},
        {"CR CR LF across the end of a piece", {{kPieceEnd - 1, "\r\r\n"}, {kPieceEnd - 2, "\r"}}, kSize},
        {"CR LF across the end of a span", {{2 * kFirst - 1, "\r\n"}}, kSize},
        {"CR LF across the end of the first block", {{kFirst - 1, "\r\n"}}, kSize},
        {"Ctrl-Z in the mapped part", {{2 * kMiB + 5, "\x1a"}, {2 * kMiB + 4, "\r"}}, kSize},
        {"Ctrl-Z first in a piece", {{kPieceEnd, "\x1a"}}, kSize},
        {"a CR last in the file at the end of a piece", {{2 * kMiB + kFirst - 1, "\r"}}, 2 * kMiB + kFirst},
        {"CR LF last in a file that ends within a page", {{kSize + 97, "\r\n"}}, kSize + 99},
    };
    support::TempDir dir;
    const std::string path = dir / "lines.txt";
    for (const Case &c : cases) {
        std::string bytes(c.size, 'a');
        for (std::size_t i = 0; i + 80 < c.size; i += 81)
            bytes.replace(i + 79, 2, "\r\n");
        for (const Placed &placed : c.placed)
            bytes.replace(placed.at, std::string(placed.bytes).size(), placed.bytes);
        bytes.resize(c.size);
        ASSERT_TRUE(support::WriteFile(path, bytes)) << c.what;
        unsigned short checksum = 0;
        EXPECT_EQ(UtlFileCRC(path.c_str(), &checksum), 1) << c.what;
        EXPECT_EQ(checksum, Crc(support::Translated(bytes))) << c.what;
    }
}

TEST(MappingGuard, AFaultInAWatchedRangeLeavesZerosAndIsReported)
{
    if (kFaultAddressGarbled)
        GTEST_SKIP() << kGarbledReason;
    ASSERT_TRUE(platform::MappingGuardInForce());
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    support::TempDir dir;
    const std::string path = dir / "cut";
    struct Case {
        const char *what;
        std::size_t cutTo;
        bool hit;
    } cases[] = {
        {"a file left as it was", 3 * page, false},
        {"cut after its first page", page, true},
        {"cut within its second page", page + 100, true},
        {"cut to nothing", 0, true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(support::WriteFile(path, std::string(3 * page, 'x'))) << c.what;
        int fd = open(path.c_str(), O_RDWR);
        ASSERT_GE(fd, 0) << c.what;
        void *range = mmap(nullptr, 3 * page, PROT_READ, MAP_SHARED, fd, 0);
        ASSERT_NE(range, MAP_FAILED) << c.what;
        int watch = platform::WatchMapping(range, 3 * page);
        ASSERT_GE(watch, 0) << c.what;
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(c.cutTo)), 0) << c.what;
        // The page that holds the cut keeps its bytes before it, zeros after.
        EXPECT_EQ(CountX(range, 3 * page), c.cutTo) << c.what;
        EXPECT_EQ(platform::EndWatch(watch), c.hit) << c.what;
        munmap(range, 3 * page);
        close(fd);
    }
}

// Once every watch is taken, large files are read, with the same answer.
TEST(MappingGuard, AFullTableFallsBackToReads)
{
    support::DefaultFileMode binary(support::kBinaryMode);
    support::TempDir dir;
    const std::string path = dir / "large", bytes = Varied(3 * kMiB);
    ASSERT_TRUE(support::WriteFile(path, bytes));
    static const unsigned char anywhere[1] = {0};
    std::vector<int> taken;
    for (int watch; (watch = platform::WatchMapping(anywhere, 1)) >= 0;)
        taken.push_back(watch);
    EXPECT_FALSE(taken.empty());
    unsigned short checksum = 0;
    EXPECT_EQ(UtlFileCRC(path.c_str(), &checksum), 1);
    EXPECT_EQ(checksum, Crc(bytes));
    for (int watch : taken)
        EXPECT_FALSE(platform::EndWatch(watch));
}

// Another thread cuts the file to a whole number of pages and writes it
// back page by page, again and again. Every answer is a failure, or the
// checksum of a file of that many x: what a read racing the cut gives (in
// either mode, since x is no CR, LF or Ctrl-Z).
class MappedReadCut : public testing::TestWithParam<int> {};

TEST_P(MappedReadCut, AFileCutShortAndRegrownWhileItIsSummedNeverKillsTheProcess)
{
    if (kFaultAddressGarbled)
        GTEST_SKIP() << kGarbledReason;
    support::DefaultFileMode mode(GetParam());
    constexpr std::size_t kChunk = 4096, kSize = 4 * kMiB;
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
    int wrong = 0, whole = 0, failed = 0;
    constexpr int kRuns = 300;
    for (int run = 0; run < kRuns; ++run) {
        unsigned short checksum = 0;
        if (UtlFileCRC(path.c_str(), &checksum) != 1)
            ++failed;
        else if (prefixes.count(checksum) == 0)
            ++wrong;
        else
            whole += checksum == crc;
    }
    stop = true;
    cutter.join();
    EXPECT_EQ(wrong, 0) << "of " << kRuns << " runs; " << whole << " saw the whole file, "
                        << failed << " failed";
}

INSTANTIATE_TEST_SUITE_P(EachMode, MappedReadCut,
                         testing::Values(support::kBinaryMode, support::kTextMode));

sigjmp_buf ownFault;
std::atomic<int> ownFaults{0};

void OwnHandler(int, siginfo_t *, void *)
{
    ownFaults.fetch_add(1);
    siglongjmp(ownFault, 1);
}

// Touches a page of a file cut short under its mapping; true when the
// program's handler got the fault.
bool OwnFaultReachesOwnHandler(const std::string &path)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (!support::WriteFile(path, std::string(page, 'o')))
        return false;
    int fd = open(path.c_str(), O_RDWR);
    void *range = mmap(nullptr, page, PROT_READ, MAP_SHARED, fd, 0);
    bool reached = false;
    if (range != MAP_FAILED && ftruncate(fd, 0) == 0) {
        const int before = ownFaults.load();
        if (sigsetjmp(ownFault, 1) == 0)
            CountX(range, page);
        reached = ownFaults.load() == before + 1;
    }
    if (range != MAP_FAILED)
        munmap(range, page);
    close(fd);
    return reached;
}

// A handler the program had before the first mapped checksum, to which the
// guard passes on what is not its own, and one the program puts in the
// guard's place, after which large files are read.
TEST(MappingGuard, TheProgramsOwnHandlerGetsItsOwnFaults)
{
    support::DefaultFileMode binary(support::kBinaryMode);
    support::TempDir dir;
    const std::string large = dir / "large", bytes = Varied(3 * kMiB);
    ASSERT_TRUE(support::WriteFile(large, bytes));
    struct sigaction own{}, original{}, guarded{};
    own.sa_sigaction = OwnHandler;
    own.sa_flags = SA_SIGINFO;
    sigemptyset(&own.sa_mask);
    ASSERT_EQ(sigaction(SIGBUS, &own, &original), 0);
    for (const char *when : {"under the guard, where it was installed over the program's handler",
                             "after the program put its handler back in the guard's place"}) {
        unsigned short checksum = 0;
        EXPECT_EQ(UtlFileCRC(large.c_str(), &checksum), 1) << when;
        EXPECT_EQ(checksum, Crc(bytes)) << when;
        EXPECT_TRUE(OwnFaultReachesOwnHandler(dir / "own")) << when;
        ASSERT_EQ(sigaction(SIGBUS, &own, &guarded), 0);
    }
    sigaction(SIGBUS, &original, nullptr);
}

}  // namespace
#endif
