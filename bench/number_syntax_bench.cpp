// The number checks at 1 KiB and 1 MiB of digits against the C library: a
// strspn over the same classes (the same syntax work) and strtol/strtod with
// an end check (what a caller would write, which converts as well).
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_util.h"
#include "morvex.h"

namespace {

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1 << 10)->Arg(1 << 20)->Complexity(benchmark::oN);
}

// Texts that never reach the vector routes, apart from the growth fit.
void ShortSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(5)->Arg(8)->Arg(16);
}

// The shortest decimal text holds a sign, a point and an exponent.
void ShortDecimalSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(8)->Arg(16);
}

// " -123...9  ": blanks, a sign, digits and trailing blanks.
std::string IntegerText(std::size_t length)
{
    std::string text = " -";
    text += bench::Text(length - 4, "1234567890");
    return text += "  ";
}

// "+123.456e+12 ": every state of the decimal check on the way.
std::string DecimalText(std::size_t length)
{
    std::size_t digits = (length - 7) / 2;
    std::string text = "+";
    text += bench::Text(digits, "1234567890");
    text += '.';
    text += bench::Text(length - 7 - digits, "0987654321");
    return text += "e+12 ";
}

template <int(UTL_CALL *Check)(const char *), std::string (*Make)(std::size_t)>
void Utl(benchmark::State &state)
{
    const std::string text = Make(static_cast<std::size_t>(state.range(0)));
    if (Check(text.c_str()) != 1)
        state.SkipWithError("the text was rejected");
    for (auto _ : state)
        benchmark::DoNotOptimize(Check(text.c_str()));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

bool IntegerBySpans(const char *text)
{
    const char *blanks = " \t\n\v\f\r";
    const char *p = text + std::strspn(text, blanks);
    p += (*p == '+' || *p == '-');
    std::size_t digits = std::strspn(p, "0123456789");
    if (digits == 0)
        return false;
    p += digits;
    return p[std::strspn(p, blanks)] == '\0';
}

bool IntegerByStrtol(const char *text)
{
    char *end;
    errno = 0;
    std::strtol(text, &end, 10);
    return end != text && end[std::strspn(end, " \t\n\v\f\r")] == '\0';
}

bool DecimalBySpans(const char *text)
{
    const char *blanks = " \t\n\v\f\r";
    const char *p = text + std::strspn(text, blanks);
    p += (*p == '+' || *p == '-');
    std::size_t whole = std::strspn(p, "0123456789");
    p += whole;
    std::size_t fraction = 0;
    if (*p == '.') {
        fraction = std::strspn(++p, "0123456789");
        p += fraction;
    }
    if (whole + fraction == 0)
        return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        p += (*p == '+' || *p == '-');
        std::size_t exponent = std::strspn(p, "0123456789");
        if (exponent == 0)
            return false;
        p += exponent;
        p += std::strspn(p, blanks);
    }
    return *p == '\0';
}

bool DecimalByStrtod(const char *text)
{
    char *end;
    std::strtod(text, &end);
    return end != text && end[std::strspn(end, " \t\n\v\f\r")] == '\0';
}

template <bool (*Check)(const char *), std::string (*Make)(std::size_t)>
void Libc(benchmark::State &state)
{
    const std::string text = Make(static_cast<std::size_t>(state.range(0)));
    if (!Check(text.c_str()))
        state.SkipWithError("the text was rejected");
    for (auto _ : state)
        benchmark::DoNotOptimize(Check(text.c_str()));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// One short number, the locale check beside the check with "." that does
// the same work without asking for the separator: the ratio is what the
// query costs. On Linux the environment names the locale, and the process
// sets it as the case's name says; under Wine the system locale is the
// prefix's, whatever the environment.
struct LocaleSetting {
    const char *name;
    const char *lcAll;  // nullptr: unset
    const char *lang;
};

constexpr LocaleSetting kLocaleSettings[] = {
#if defined(_WIN32)
    {"123.45", nullptr, nullptr},
#else
    {"123.45 LANG=C.UTF-8", nullptr, "C.UTF-8"},
    {"123.45 LC_ALL=C", "C", "C.UTF-8"},
#endif
};

void Apply(const LocaleSetting &setting)
{
#if !defined(_WIN32)
    unsetenv("LC_NUMERIC");
    if (setting.lcAll != nullptr)
        setenv("LC_ALL", setting.lcAll, 1);
    else
        unsetenv("LC_ALL");
    if (setting.lang != nullptr)
        setenv("LANG", setting.lang, 1);
#else
    (void)setting;
#endif
}

void ShortCheck(benchmark::State &state, const LocaleSetting &setting,
                int(UTL_CALL *check)(const char *))
{
    Apply(setting);
    if (check("123.45") != 1)
        state.SkipWithError("the text was rejected");
    for (auto _ : state)
        benchmark::DoNotOptimize(check("123.45"));
}

void RegisterShortChecks()
{
    for (const LocaleSetting &setting : kLocaleSettings) {
        const std::string input = std::string("/") + setting.name;
        benchmark::RegisterBenchmark(("LocaleCheck/UtlLocaleIsValidFloat" + input).c_str(),
                                     ShortCheck, setting, UtlLocaleIsValidFloat);
        benchmark::RegisterBenchmark(("LocaleCheck/without the query: UtlIsValidFloat" + input).c_str(),
                                     ShortCheck, setting, UtlIsValidFloat);
    }
}

}  // namespace

BENCHMARK(Utl<UtlIsValidInt, IntegerText>)->Name("IsValidInt/UtlIsValidInt")->Apply(Sizes);
BENCHMARK(Libc<IntegerBySpans, IntegerText>)->Name("IsValidInt/strspn")->Apply(Sizes);
BENCHMARK(Libc<IntegerByStrtol, IntegerText>)->Name("IsValidInt/strtol")->Apply(Sizes);
BENCHMARK(Utl<UtlIsValidInt, IntegerText>)->Name("IsValidInt_short/UtlIsValidInt")->Apply(ShortSizes);
BENCHMARK(Libc<IntegerBySpans, IntegerText>)->Name("IsValidInt_short/strspn")->Apply(ShortSizes);
BENCHMARK(Utl<UtlIsValidFloat, DecimalText>)->Name("IsValidFloat/UtlIsValidFloat")->Apply(Sizes);
BENCHMARK(Libc<DecimalBySpans, DecimalText>)->Name("IsValidFloat/strspn")->Apply(Sizes);
BENCHMARK(Libc<DecimalByStrtod, DecimalText>)->Name("IsValidFloat/strtod")->Apply(Sizes);
BENCHMARK(Utl<UtlIsValidFloat, DecimalText>)->Name("IsValidFloat_short/UtlIsValidFloat")->Apply(ShortDecimalSizes);
BENCHMARK(Libc<DecimalBySpans, DecimalText>)->Name("IsValidFloat_short/strspn")->Apply(ShortDecimalSizes);
BENCHMARK(Utl<UtlLocaleIsValidFloat, DecimalText>)
    ->Name("LocaleIsValidFloat/UtlLocaleIsValidFloat")
    ->Apply(Sizes);
BENCHMARK(Libc<DecimalBySpans, DecimalText>)->Name("LocaleIsValidFloat/strspn")->Apply(Sizes);

int main(int argc, char **argv)
{
    RegisterShortChecks();
    return bench::RunBenchmarks(argc, argv);
}
