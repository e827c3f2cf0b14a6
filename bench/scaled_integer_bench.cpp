// The scaled-integer conversions against the C library calls a caller would
// write for the same result: strtoul on the whole and the fraction parts
// (strtod for exponent notation) one way, snprintf of quotient and remainder
// the other way; and 1 KiB and 1 MiB of digits for the cost per byte.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_util.h"
#include "morvex.h"

namespace {

// One input for the text conversions: the text, the number of decimals to scale by, and the label
// that ends the benchmark's name. With 2 decimals, "123.45" stands for 12345.
struct TextCase {
    const char *label;
    const char *text;
    int decimals;
};

// The benchmarks keep pointers to these elements and run after registration, so the array needs
// static storage. The third case scales to 4294967295, the largest 32-bit unsigned value.
const TextCase kTexts[] = {
    {"12345 d=0", "12345", 0},
    {"123.45 d=2", "123.45", 2},
    {"4294967.295 d=3", "4294967.295", 3},
    {"1.2345e2 d=2", "1.2345e2", 2},
};

// Indexed by the number of decimals, which must therefore be 0 to 9.
const unsigned kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// What a caller writes without the library: whole part, then the first
// `decimals` digits of the fraction, scaled.
unsigned ScaledByStrtoul(const char *text, int decimals)
{
    // Exponent notation goes through floating point, because strtoul would stop at the 'e'.
    // "1.2345e2" with 2 decimals becomes 123.45 * 100 = 12345, and the cast drops any fraction
    // still left.
    if (std::strpbrk(text, "eE") != nullptr)
        return static_cast<unsigned>(std::strtod(text, nullptr) * kPowers[decimals]);
    char *end;
    unsigned long whole = std::strtoul(text, &end, 10);
    unsigned long fraction = 0;
    int digits = 0;
    // The number of fraction digits comes from how far strtoul moved, not from the value, so
    // leading zeros count: "1.05" gives fraction 5 with digits 2.
    if (*end == '.') {
        char *start = end + 1;
        fraction = std::strtoul(start, &end, 10);
        digits = static_cast<int>(end - start);
    }
    // Surplus digits are cut off, not rounded: "1.239" with 2 decimals goes from 239 to 23.
    // Afterwards digits is at most decimals, which keeps the index below from going negative.
    while (digits > decimals) {
        fraction /= 10;
        --digits;
    }
    // A fraction shorter than the scale is filled up by the second power: "1.5" with 3 decimals
    // gives 1 * 1000 + 5 * 100 = 1500.
    return static_cast<unsigned>(whole * kPowers[decimals] + fraction * kPowers[decimals - digits]);
}

void FloatStringToULong_Utl(benchmark::State &state, const TextCase *c)
{
    // Compared once, ahead of the timed loop, so the check costs nothing in the figures. After
    // SkipWithError the loop runs no rounds and the case is reported as an error.
    if (UtlFloatStringToULong(c->text, c->decimals) != ScaledByStrtoul(c->text, c->decimals))
        state.SkipWithError("the two ways disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlFloatStringToULong(c->text, c->decimals));
}

void FloatStringToULong_Libc(benchmark::State &state, const TextCase *c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScaledByStrtoul(c->text, c->decimals));
}

// The largest value that fits at this scale, through strtod.
bool ConvertibleByStrtod(const char *text, int decimals)
{
    // strtod leaves end at text when it finds no number, and short of the terminator when other
    // characters follow; both are refused. The bound applies to the scaled magnitude, so a minus
    // sign does not matter, and it is exclusive: 4294967295 with 0 decimals passes, 4294967296
    // does not.
    char *end;
    double value = std::strtod(text, &end);
    return end != text && *end == '\0' && (value < 0 ? -value : value) * kPowers[decimals] < 4294967296.0;
}

void IsConvertibleFloatString_Utl(benchmark::State &state, const TextCase *c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlIsConvertibleFloatString(c->text, c->decimals));
}

void IsConvertibleFloatString_Libc(benchmark::State &state, const TextCase *c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertibleByStrtod(c->text, c->decimals));
}

// One input for the opposite direction: value is the already scaled integer, and decimals says how
// many of its last digits belong after the point.
struct ValueCase {
    const char *label;
    unsigned value;
    int decimals;
};

const ValueCase kValues[] = {
    {"12345 d=2", 12345, 2},
    {"4294967295 d=3", 4294967295u, 3},
    {"5 d=3", 5, 3},
    {"100 d=0", 100, 0},
};

void ULongToFloatString_Utl(benchmark::State &state, const ValueCase *c)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(UtlULongToFloatString(c->value, c->decimals));
        benchmark::ClobberMemory();
    }
}

void ULongToFloatString_Snprintf(benchmark::State &state, const ValueCase *c)
{
    // Ample for the longest result: ten digits, ".0" and the terminator take 13 bytes.
    char text[24];
    for (auto _ : state) {
        unsigned power = kPowers[c->decimals];
        // With no decimals a fixed ".0" is added, so 100 gives "100.0". Otherwise the remainder is
        // padded with zeros to the full number of decimals: 5 with 3 decimals splits into 0 and 5
        // and prints as "0.005".
        if (c->decimals == 0)
            std::snprintf(text, sizeof text, "%u.0", c->value);
        else
            std::snprintf(text, sizeof text, "%u.%0*u", c->value / power, c->decimals, c->value % power);
        // Exposing the buffer and then clobbering memory makes the compiler treat the written text
        // as used, so the formatting cannot be dropped.
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}

// The two lengths reach the benchmarks as state.range(0); the linear fit needs each of them to
// call SetComplexityN.
void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1 << 10)->Arg(1 << 20)->Complexity(benchmark::oN);
}

std::string Digits(std::size_t length)
{
    return bench::Text(length, "9876543210");
}

// The text is built before the loop, so only the conversion is timed. Unlike the short cases, the
// result is not compared with that of the C library.
void FloatStringToULong_Long(benchmark::State &state)
{
    const std::string text = Digits(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlFloatStringToULong(text.c_str(), 0));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Calls strtoul directly: ScaledByStrtoul would first search the whole text for an exponent and
// add a second pass to the cost per byte.
void FloatStringToULong_LongStrtoul(benchmark::State &state)
{
    const std::string text = Digits(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtoul(text.c_str(), nullptr, 10));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void IsConvertibleFloatString_Long(benchmark::State &state)
{
    const std::string text = Digits(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlIsConvertibleFloatString(text.c_str(), 0));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Uses the same helper as the short cases, since strtod reads the text in one pass and the checks
// after it take constant time.
void IsConvertibleFloatString_LongStrtod(benchmark::State &state)
{
    const std::string text = Digits(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertibleByStrtod(text.c_str(), 0));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Registers at run time because the names are put together from the labels in the tables. Looping
// by reference matters: &c must point into the static arrays, as the address of a loop copy would
// dangle by the time the benchmarks run.
int main(int argc, char **argv)
{
    for (const TextCase &c : kTexts) {
        benchmark::RegisterBenchmark(
            (std::string("FloatStringToULong/UtlFloatStringToULong/") + c.label).c_str(),
            FloatStringToULong_Utl, &c);
        benchmark::RegisterBenchmark(
            (std::string("FloatStringToULong/strtoul or strtod/") + c.label).c_str(),
            FloatStringToULong_Libc, &c);
    }
    for (const ValueCase &c : kValues) {
        benchmark::RegisterBenchmark(
            (std::string("ULongToFloatString/UtlULongToFloatString/") + c.label).c_str(),
            ULongToFloatString_Utl, &c);
        benchmark::RegisterBenchmark((std::string("ULongToFloatString/snprintf/") + c.label).c_str(),
                                     ULongToFloatString_Snprintf, &c);
    }
    for (const TextCase &c : kTexts) {
        benchmark::RegisterBenchmark(
            (std::string("IsConvertibleFloatString/UtlIsConvertibleFloatString/") + c.label).c_str(),
            IsConvertibleFloatString_Utl, &c);
        benchmark::RegisterBenchmark(
            (std::string("IsConvertibleFloatString/strtod/") + c.label).c_str(),
            IsConvertibleFloatString_Libc, &c);
    }
    // The long-text benchmarks take no case pointer; Apply gives them their lengths instead.
    benchmark::RegisterBenchmark("FloatStringToULong/UtlFloatStringToULong", FloatStringToULong_Long)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark("FloatStringToULong/strtoul", FloatStringToULong_LongStrtoul)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark("IsConvertibleFloatString/UtlIsConvertibleFloatString",
                                 IsConvertibleFloatString_Long)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark("IsConvertibleFloatString/strtod", IsConvertibleFloatString_LongStrtod)
        ->Apply(Sizes);
    return bench::RunBenchmarks(argc, argv);
}
