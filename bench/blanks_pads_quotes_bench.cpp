// The blank, pad and quote routines against the C library routines that do
// the nearest equivalent work, at 1 KiB and 1 MiB: the fitted growth must
// come out linear.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench_util.h"
#include "morvex.h"

namespace {

// Each contender builds its input once, outside the timed loop. Each round then restores the text
// if the routine changes it, runs the routine and keeps the compiler from dropping the work. The
// range argument is the text length in bytes; after the loop it goes to SetComplexityN for the
// growth fit and, times the rounds, to SetBytesProcessed for the throughput. The BENCHMARK lines
// at the end register every contender twice, under Sizes and under ShortSizes, so the input
// builders must cope with lengths from 1 byte to 1 MiB.
constexpr int kSmall = 1 << 10;
constexpr int kLarge = 1 << 20;

// The fit uses the length that each function passes to SetComplexityN, so a function registered
// with these sizes has to make that call.
void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(kSmall)->Arg(kLarge)->Complexity(benchmark::oN);
}

// Texts that never reach the vector routes, apart from the growth fit.
void ShortSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1)->Arg(8)->Arg(16);
}

// A text with a quarter of blanks at each end, so that every byte is looked
// at and half of them move. The routines work in place, so each round first
// restores the text; both contenders pay that copy alike.
std::string BlankFramed(std::size_t length)
{
    std::string text(length, ' ');
    // At 1024 bytes the words fill 256 to 767, leaving 256 blanks on either side.
    for (std::size_t i = length / 4; i < length - length / 4; ++i)
        text[i] = "word "[i % 5];
    // The words contain spaces, which could fall on an edge and widen the frame: at length 16 the
    // first index is 4, and 4 % 5 picks the space. Fixing both edges to a letter keeps each frame
    // at exactly a quarter.
    text[length / 4] = 'w';
    text[length - length / 4 - 1] = 'w';
    // The last blank is a tab, so stripping must accept both kinds. At length 1 this overwrites
    // the only letter and the text is all blank. Length 0 is not allowed, as the index would wrap.
    text[length - 1] = '\t';
    return text;
}

void StripBlanks_Utl(benchmark::State &state)
{
    const std::string input = BlankFramed(static_cast<std::size_t>(state.range(0)));
    std::string buffer = input;
    for (auto _ : state) {
        // The extra byte copies the terminator too; buffer and input have the same size, so it
        // fits.
        std::memcpy(buffer.data(), input.c_str(), input.size() + 1);
        benchmark::DoNotOptimize(UtlStripBlanks(buffer.data()));
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// At 1 KiB, lead is 256 and end drops from 1024 to 768, so 512 bytes move to the front and the
// terminator goes to index 512.
void StripBlanks_Libc(benchmark::State &state)
{
    const std::string input = BlankFramed(static_cast<std::size_t>(state.range(0)));
    std::string buffer = input;
    for (auto _ : state) {
        std::memcpy(buffer.data(), input.c_str(), input.size() + 1);
        char *text = buffer.data();
        std::size_t lead = std::strspn(text, " \t");
        std::size_t end = std::strlen(text);
        // The bound on lead stops the scan on an all-blank text, where lead equals end; nothing is
        // then moved and the result is empty.
        while (end > lead && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            --end;
        // Source and target overlap whenever the kept text is longer than the lead, so memcpy
        // would not do.
        std::memmove(text, text + lead, end - lead);
        text[end - lead] = '\0';
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// All blanks: the test has to look at every byte.
void IsBlankStr_Utl(benchmark::State &state)
{
    const std::string text = bench::Text(static_cast<std::size_t>(state.range(0)), " \t\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlIsBlankStr(text.c_str()));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void IsBlankStr_Libc(benchmark::State &state)
{
    const std::string text = bench::Text(static_cast<std::size_t>(state.range(0)), " \t\r\n");
    for (auto _ : state) {
        const char *p = text.c_str();
        // strspn stops at the terminator at the latest, so finding it there means that no other
        // character occurred. The text is only read and needs no restoring.
        benchmark::DoNotOptimize(p[std::strspn(p, " \t\n\v\f\r")] == '\0');
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Padding half a buffer: the text is cut back to its first half each round.
void PadStr_Utl(benchmark::State &state)
{
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    std::string buffer = bench::Text(length, "pad");
    for (auto _ : state) {
        // One byte is enough to restore the text, since padding starts behind the first half and
        // leaves that half as it was. At length 1 the text becomes empty and a single pad is due.
        buffer[length / 2] = '\0';
        benchmark::DoNotOptimize(UtlPadStr(buffer.data(), static_cast<unsigned>(length), '.'));
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// strlen reads the first half and memset writes the second, so a round touches about the full
// length that is reported as processed.
void PadStr_Libc(benchmark::State &state)
{
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    std::string buffer = bench::Text(length, "pad");
    for (auto _ : state) {
        buffer[length / 2] = '\0';
        char *text = buffer.data();
        std::size_t have = std::strlen(text);
        // The test keeps length - have from wrapping around for a text that is already wide
        // enough.
        if (have < length)
            std::memset(text + have, '.', length - have);
        // The fill has overwritten the terminator at length / 2, so the text needs its end at the
        // full width again.
        text[length] = '\0';
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Needs at least one byte. At length 8 the text is a quote, the six bytes of "uoted " and a quote;
// at length 1 both writes hit the same byte and leave a lone quote.
std::string Quoted(std::size_t length)
{
    std::string text = bench::Text(length, "quoted text ");
    text.front() = '"';
    text.back() = '"';
    return text;
}

void StripQuotesStr_Utl(benchmark::State &state)
{
    const std::string input = Quoted(static_cast<std::size_t>(state.range(0)));
    std::string buffer = input;
    for (auto _ : state) {
        std::memcpy(buffer.data(), input.c_str(), input.size() + 1);
        UtlStripQuotesStr(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void StripQuotesStr_Libc(benchmark::State &state)
{
    const std::string input = Quoted(static_cast<std::size_t>(state.range(0)));
    std::string buffer = input;
    for (auto _ : state) {
        std::memcpy(buffer.data(), input.c_str(), input.size() + 1);
        char *text = buffer.data();
        std::size_t length = std::strlen(text);
        // The length test comes first so that a lone quote does not count as both opening and
        // closing, and length - 2 cannot wrap. The 1-byte case therefore measures a text left
        // unchanged.
        if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
            std::memmove(text, text + 1, length - 2);
            text[length - 2] = '\0';
        }
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(StripBlanks_Utl)->Name("StripBlanks/UtlStripBlanks")->Apply(Sizes);
BENCHMARK(StripBlanks_Libc)->Name("StripBlanks/strspn+strlen+memmove")->Apply(Sizes);
BENCHMARK(IsBlankStr_Utl)->Name("IsBlankStr/UtlIsBlankStr")->Apply(Sizes);
BENCHMARK(IsBlankStr_Libc)->Name("IsBlankStr/strspn")->Apply(Sizes);
// The same functions again under names of their own; without Complexity in ShortSizes, no growth
// is fitted to these lengths.
BENCHMARK(StripBlanks_Utl)->Name("StripBlanks_short/UtlStripBlanks")->Apply(ShortSizes);
BENCHMARK(StripBlanks_Libc)->Name("StripBlanks_short/strspn+strlen+memmove")->Apply(ShortSizes);
BENCHMARK(IsBlankStr_Utl)->Name("IsBlankStr_short/UtlIsBlankStr")->Apply(ShortSizes);
BENCHMARK(IsBlankStr_Libc)->Name("IsBlankStr_short/strspn")->Apply(ShortSizes);
BENCHMARK(PadStr_Utl)->Name("PadStr/UtlPadStr")->Apply(Sizes);
BENCHMARK(PadStr_Libc)->Name("PadStr/strlen+memset")->Apply(Sizes);
BENCHMARK(StripQuotesStr_Utl)->Name("StripQuotesStr/UtlStripQuotesStr")->Apply(Sizes);
BENCHMARK(StripQuotesStr_Libc)->Name("StripQuotesStr/strlen+memmove")->Apply(Sizes);
BENCHMARK(PadStr_Utl)->Name("PadStr_short/UtlPadStr")->Apply(ShortSizes);
BENCHMARK(PadStr_Libc)->Name("PadStr_short/strlen+memset")->Apply(ShortSizes);
BENCHMARK(StripQuotesStr_Utl)->Name("StripQuotesStr_short/UtlStripQuotesStr")->Apply(ShortSizes);
BENCHMARK(StripQuotesStr_Libc)->Name("StripQuotesStr_short/strlen+memmove")->Apply(ShortSizes);

BENCHMARK_MAIN();
