// UtlFileCRC against the loop it cannot beat, one that only reads the same
// file into the same 64 KiB stack buffer, and against Boost's CRC-16 over
// the blocks of that loop. The inputs: files of random bytes read in binary
// mode, of 64 KiB, 1 MiB and 16 MiB (in the L3 cache) and, with
// MORVEX_BENCH_BIG set, 256 MiB and 1 GiB; a text of CR LF lines read in
// text mode (the default), 1 GiB with MORVEX_BENCH_BIG, 64 MiB without; and
// 10,000 files of 4 KiB. Every file is written, flushed to disk and read
// once before it is measured, so that it comes clean from the page cache.
#include <benchmark/benchmark.h>

#include <boost/crc.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_util.h"
#include "morvex.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr unsigned int kBlock = 65536;
constexpr std::size_t kMiB = 1024 * 1024;
constexpr int kSmallFiles = 10000;
constexpr std::size_t kSmallSize = 4096;

#ifdef _WIN32
int OpenToRead(const char *path) { return _open(path, _O_RDONLY | _O_BINARY); }
int ReadBlock(int fd, unsigned char *block) { return _read(fd, block, kBlock); }
void Close(int fd) { _close(fd); }
void FlushAll() {}
int OpenToWrite(const char *path)
{
    return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
}
int Write(int fd, const void *bytes, unsigned int count) { return _write(fd, bytes, count); }

// UtlFileCRC reads in the runtime's default mode.
struct BinaryDefault {
    int previous = _fmode;
    BinaryDefault() { _fmode = _O_BINARY; }
    ~BinaryDefault() { _fmode = previous; }
};
#else
int OpenToRead(const char *path) { return open(path, O_RDONLY); }
int ReadBlock(int fd, unsigned char *block) { return static_cast<int>(read(fd, block, kBlock)); }
void Close(int fd) { close(fd); }
void FlushAll() { sync(); }
int OpenToWrite(const char *path) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600); }
int Write(int fd, const void *bytes, unsigned int count)
{
    return static_cast<int>(write(fd, bytes, count));
}

struct BinaryDefault {
    int previous = UtlSetDefaultFileMode(UTL_O_BINARY);
    ~BinaryDefault() { UtlSetDefaultFileMode(previous); }
};
#endif

std::size_t TextSize()
{
    return (bench::BigCasesEnabled() ? 1024 : 64) * kMiB;
}

std::vector<std::size_t> BinarySizes()
{
    std::vector<std::size_t> sizes{64 << 10, kMiB, 16 * kMiB};
    if (bench::BigCasesEnabled())
        sizes.insert(sizes.end(), {256 * kMiB, 1024 * kMiB});
    return sizes;
}

// Deterministic filler, fast enough that a gigabyte takes a moment.
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::uint64_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// Writes `size` bytes made by fill(chunk) in pieces and reads the file once.
template <class Fill>
bool MakeFile(const std::string &path, std::size_t size, Fill fill)
{
    int fd = OpenToWrite(path.c_str());
    if (fd < 0)
        return false;
    std::vector<unsigned char> chunk(kMiB);
    bool ok = true;
    for (std::size_t done = 0; ok && done < size; done += chunk.size()) {
        chunk.resize(std::min(kMiB, size - done));
        fill(chunk);
        ok = Write(fd, chunk.data(), static_cast<unsigned int>(chunk.size())) ==
             static_cast<int>(chunk.size());
    }
    Close(fd);
    unsigned char block[kBlock];
    int in = OpenToRead(path.c_str());
    while (in >= 0 && ReadBlock(in, block) > 0) {
    }
    if (in >= 0)
        Close(in);
    return ok;
}

struct Inputs {
    support::TempDir dir;
    std::map<std::size_t, std::string> binary;
    std::string text;
    std::vector<std::string> small;
    bool made = false;

    Inputs()
    {
        Random random;
        text = dir / "lines.txt";
        made = true;
        for (std::size_t size : BinarySizes()) {
            binary[size] = dir / ("random" + std::to_string(size) + ".bin");
            made = made && MakeFile(binary[size], size, [&](std::vector<unsigned char> &chunk) {
                for (unsigned char &b : chunk)
                    b = static_cast<unsigned char>(random.Next() >> 56);
            });
        }
        // Printable lines of 0 to 126 characters, 63 on average, each ended
        // by CR LF; a line may run on into the next chunk.
        std::size_t left = 0;
        made = made && MakeFile(text, TextSize(), [&](std::vector<unsigned char> &chunk) {
            for (unsigned char &b : chunk) {
                if (left == 0)
                    left = 2 + random.Next() % 127;
                b = left == 2 ? '\r' : left == 1 ? '\n' : static_cast<unsigned char>(' ' + random.Next() % 95);
                --left;
            }
        });
        for (int i = 0; made && i < kSmallFiles; ++i) {
            small.push_back(dir / ("small" + std::to_string(i)));
            made = MakeFile(small.back(), kSmallSize, [&](std::vector<unsigned char> &chunk) {
                for (unsigned char &b : chunk)
                    b = static_cast<unsigned char>(random.Next() >> 56);
            });
        }
        // Written back now, so that no write-back runs while they are measured.
        FlushAll();
    }
};

const Inputs &Files()
{
    static const Inputs inputs;
    return inputs;
}

// The contenders, each over one whole file.

std::uint64_t ReadOnly(const std::string &path)
{
    unsigned char block[kBlock];
    int fd = OpenToRead(path.c_str());
    std::uint64_t total = 0;
    int count;
    while ((count = ReadBlock(fd, block)) > 0) {
        benchmark::DoNotOptimize(block);
        total += static_cast<unsigned int>(count);
    }
    Close(fd);
    return total;
}

unsigned short WithUtl(const std::string &path)
{
    unsigned short checksum = 0;
    UtlFileCRC(path.c_str(), &checksum);
    return checksum;
}

unsigned short WithBoost(const std::string &path)
{
    unsigned char block[kBlock];
    boost::crc_16_type crc;
    int fd = OpenToRead(path.c_str());
    int count;
    while ((count = ReadBlock(fd, block)) > 0)
        crc.process_bytes(block, static_cast<std::size_t>(count));
    Close(fd);
    return static_cast<unsigned short>(crc.checksum());
}

template <class Contender>
void OverFile(benchmark::State &state, const std::string &path, std::size_t size,
              Contender contender)
{
    if (!Files().made) {
        state.SkipWithError("the input files could not be made");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(contender(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The binary file of the benchmark's argument, in KiB; none where the big
// cases are off.
const std::string *BinaryFile(benchmark::State &state)
{
    const auto found = Files().binary.find(static_cast<std::size_t>(state.range(0)) << 10);
    if (found != Files().binary.end())
        return &found->second;
    state.SkipWithError("a big case: set MORVEX_BENCH_BIG");
    return nullptr;
}

void Binary_Utl(benchmark::State &state)
{
    BinaryDefault binary;
    const std::string *path = BinaryFile(state);
    if (path == nullptr)
        return;
    OverFile(state, *path, static_cast<std::size_t>(state.range(0)) << 10, WithUtl);
    // Both give CRC-16/ARC; a difference would make the comparison void.
    if (WithUtl(*path) != WithBoost(*path))
        state.SkipWithError("UtlFileCRC and Boost disagree");
}

void Binary_ReadOnly(benchmark::State &state)
{
    if (const std::string *path = BinaryFile(state))
        OverFile(state, *path, static_cast<std::size_t>(state.range(0)) << 10, ReadOnly);
}

void Binary_Boost(benchmark::State &state)
{
    if (const std::string *path = BinaryFile(state))
        OverFile(state, *path, static_cast<std::size_t>(state.range(0)) << 10, WithBoost);
}

void Text_Utl(benchmark::State &state)
{
    OverFile(state, Files().text, TextSize(), WithUtl);
}

void Text_ReadOnly(benchmark::State &state)
{
    OverFile(state, Files().text, TextSize(), ReadOnly);
}

// The same text file in binary mode: the ratio is what text mode costs.
void Text_BinaryMode(benchmark::State &state)
{
    BinaryDefault binary;
    OverFile(state, Files().text, TextSize(), WithUtl);
}

// Sizes in KiB: 64 KiB, 1 MiB, 16 MiB, 256 MiB, 1 GiB.
void BinarySizesInKiB(benchmark::internal::Benchmark *b)
{
    for (std::int64_t kib : {64, 1 << 10, 16 << 10, 256 << 10, 1 << 20})
        b->Arg(kib);
}

template <class Contender>
void OverSmallFiles(benchmark::State &state, Contender contender)
{
    if (!Files().made) {
        state.SkipWithError("the input files could not be made");
        return;
    }
    for (auto _ : state)
        for (const std::string &path : Files().small)
            benchmark::DoNotOptimize(contender(path));
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
}

void SmallFiles_Utl(benchmark::State &state)
{
    BinaryDefault binary;
    OverSmallFiles(state, WithUtl);
}

void SmallFiles_ReadOnly(benchmark::State &state)
{
    OverSmallFiles(state, ReadOnly);
}

}  // namespace

BENCHMARK(Binary_Utl)->Name("FileCRC_binary_KiB/UtlFileCRC")->Apply(BinarySizesInKiB)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Binary_ReadOnly)->Name("FileCRC_binary_KiB/read loop alone")->Apply(BinarySizesInKiB)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Binary_Boost)->Name("FileCRC_binary_KiB/read loop+boost::crc_16_type")->Arg(16 << 10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Text_Utl)->Name("FileCRC_text/UtlFileCRC")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Text_ReadOnly)->Name("FileCRC_text/read loop alone")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Text_BinaryMode)->Name("FileCRC_text/binary mode: UtlFileCRC")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SmallFiles_Utl)->Name("FileCRC_10000_files_of_4KiB/UtlFileCRC")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SmallFiles_ReadOnly)->Name("FileCRC_10000_files_of_4KiB/open+read loop+close")->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
