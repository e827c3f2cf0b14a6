// Text mode's CR LF translation alone, at each register width this machine
// allows (a narrower one is forced by its argument, so that the 32- and
// 16-byte routes are measured on a processor that would take a wider one),
// over a block of 64 KiB of CR LF lines as UtlFileCRC reads it; and the
// block translated and then folded beside the two done piece by piece (a
// model of that pass for a text without Ctrl-Z, to tell whether it would
// pay). Each round first copies the lines into the block, as the read does;
// `copy alone` is that copy's cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "checksum/crc16.h"
#include "platform/os_posix_text.h"

namespace {

constexpr std::size_t kBlock = 65536;

// Printable lines of 0 to 126 characters, each ended by CR LF, as the
// checksum benchmark's text file holds them.
std::vector<unsigned char> Lines()
{
    std::vector<unsigned char> lines(kBlock);
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::size_t left = 0;
    for (unsigned char &b : lines) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        if (left == 0)
            left = 2 + state % 127;
        b = left == 2 ? '\r' : left == 1 ? '\n' : static_cast<unsigned char>(' ' + (state >> 8) % 95);
        --left;
    }
    return lines;
}

// Each round copies the lines into the block and hands it to work.
template <class Work>
void OverLines(benchmark::State &state, int width, Work work)
{
    if (width > platform::TextModeWidth()) {
        state.SkipWithError("this machine cannot run the width");
        return;
    }
    const std::vector<unsigned char> lines = Lines();
    std::vector<unsigned char> block(kBlock);
    for (auto _ : state) {
        std::memcpy(block.data(), lines.data(), kBlock);
        work(block.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}

std::size_t Translated(unsigned char *block, int width)
{
    bool ended = false;
    return platform::DropCrBeforeLf(block, kBlock, width, ended);
}

void CopyAlone(benchmark::State &state)
{
    OverLines(state, 0, [](unsigned char *block) { benchmark::DoNotOptimize(block); });
}

void Translate(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    OverLines(state, width, [&](unsigned char *block) {
        benchmark::DoNotOptimize(Translated(block, width));
    });
}

void TranslateThenFold(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    OverLines(state, width, [&](unsigned char *block) {
        const auto count = static_cast<std::int32_t>(Translated(block, width));
        benchmark::DoNotOptimize(Crc16UpdateFast(0, block, count));
    });
}

// Pieces of range(1) bytes, each folded right after its translation, while
// it is in the L1 cache.
void FusedByPieces(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const auto piece = static_cast<std::size_t>(state.range(1));
    OverLines(state, width, [&](unsigned char *block) {
        std::uint16_t crc = 0;
        std::size_t written = 0;
        for (std::size_t from = 0; from < kBlock; from += piece) {
            const std::size_t to = std::min(from + piece, kBlock);
            const std::size_t start = written;
            std::size_t reached = from;
            written = platform::DropCrBeforeLfInRegisters(block, reached, std::min(to + 1, kBlock),
                                                          block, width, written);
            written = platform::DropCrBeforeLfPlain(block, reached, to, kBlock, block, written);
            crc = Crc16UpdateFast(crc, block + start, static_cast<std::int32_t>(written - start));
        }
        benchmark::DoNotOptimize(crc);
    });
}

void Widths(benchmark::internal::Benchmark *b)
{
    for (int width : {0, 16, 32, 64})
        b->Arg(width);
}

void WidthsAndPieces(benchmark::internal::Benchmark *b)
{
    for (int width : {16, 32, 64})
        for (int piece : {4096, 8192, 16384})
            b->Args({width, piece});
}

}  // namespace

BENCHMARK(CopyAlone)->Name("TextMode/copy alone");
BENCHMARK(Translate)->Name("TextMode/translate")->Apply(Widths);
BENCHMARK(TranslateThenFold)->Name("TextMode/translate, then fold")->Apply(Widths);
BENCHMARK(FusedByPieces)->Name("TextMode/translate and fold by pieces")->Apply(WidthsAndPieces);

BENCHMARK_MAIN();
