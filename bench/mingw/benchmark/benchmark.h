// The part of Google Benchmark's interface that bench/ uses, for the Windows
// build: Debian packages Google Benchmark for the native build only. It
// measures the same way (rounds grown until a case has run for the minimum
// time, wall and thread time per round, a least-squares fit for the growth)
// and writes the same JSON, so bench/table.py reads both builds alike.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace benchmark {

using IterationCount = std::int64_t;

enum BigO { oNone, oN };

// Figures are always written in nanoseconds; bench/table.py picks the unit.
enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

template <class T>
inline void DoNotOptimize(T const &value)
{
    asm volatile("" : : "r,m"(value) : "memory");
}

template <class T>
inline void DoNotOptimize(T &value)
{
    // A value wider than a register (64 bits on i686) can only stay in memory.
    if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void *))
        asm volatile("" : "+m,r"(value) : : "memory");
    else
        asm volatile("" : "+m"(value) : : "memory");
}

inline void ClobberMemory()
{
    asm volatile("" : : : "memory");
}

struct Counter {
    Counter(double v = 0) : value(v) {}
    double value;
};

class State {
public:
    State(IterationCount iterations, std::vector<std::int64_t> ranges)
        : ranges_(std::move(ranges)), max_iterations_(iterations) {}

    // The loop variable of `for (auto _ : state)`, which no case reads.
    struct __attribute__((unused)) Value {};
    struct Iterator {
        State *state;
        IterationCount left;
        bool operator!=(const Iterator &) const
        {
            if (left != 0)
                return true;
            state->StopTimers();
            return false;
        }
        void operator++() { --left; }
        Value operator*() const { return Value{}; }
    };
    Iterator begin()
    {
        StartTimers();
        return Iterator{this, max_iterations_};
    }
    Iterator end() { return Iterator{this, 0}; }

    std::int64_t range(std::size_t index = 0) const { return ranges_.at(index); }
    IterationCount iterations() const { return max_iterations_; }
    void SetBytesProcessed(std::int64_t bytes) { bytes_ = bytes; }
    void SetItemsProcessed(std::int64_t items) { items_ = items; }
    void SetComplexityN(std::int64_t n) { complexity_n_ = n; }
    void SetLabel(const std::string &label) { label_ = label; }
    void SkipWithError(const char *message)
    {
        error_ = message;
        max_iterations_ = 0;
    }
    void PauseTiming() { StopTimers(); }
    void ResumeTiming() { StartTimers(); }

    std::map<std::string, Counter> counters;

    // For the runner.
    double real_seconds() const { return real_; }
    double cpu_seconds() const { return cpu_; }
    std::int64_t bytes() const { return bytes_; }
    std::int64_t items() const { return items_; }
    std::int64_t complexity_n() const { return complexity_n_; }
    const std::string &error() const { return error_; }
    const std::string &label() const { return label_; }

private:
    void StartTimers();
    void StopTimers();

    std::vector<std::int64_t> ranges_;
    IterationCount max_iterations_;
    bool running_ = false;
    double real_start_ = 0, cpu_start_ = 0, real_ = 0, cpu_ = 0;
    std::int64_t bytes_ = 0, items_ = 0, complexity_n_ = 0;
    std::string error_, label_;
};

namespace internal {

class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State &)> function)
        : name_(std::move(name)), function_(std::move(function)) {}

    Benchmark *Name(const std::string &name)
    {
        name_ = name;
        return this;
    }
    Benchmark *Arg(std::int64_t value)
    {
        args_.push_back({value});
        return this;
    }
    Benchmark *Args(const std::vector<std::int64_t> &values)
    {
        args_.push_back(values);
        return this;
    }
    Benchmark *Apply(void (*apply)(Benchmark *))
    {
        apply(this);
        return this;
    }
    Benchmark *Complexity(BigO complexity = oN)
    {
        complexity_ = complexity;
        return this;
    }
    Benchmark *UseRealTime() { return this; }
    Benchmark *Iterations(IterationCount count)
    {
        fixed_iterations_ = count;
        return this;
    }
    Benchmark *Unit(TimeUnit) { return this; }
    Benchmark *Repetitions(int count)
    {
        repetitions_ = count;
        return this;
    }
    // Only the median of the repetitions is ever reported.
    Benchmark *ReportAggregatesOnly(bool = true) { return this; }

    std::string name_;
    std::function<void(State &)> function_;
    std::vector<std::vector<std::int64_t>> args_;
    BigO complexity_ = oNone;
    IterationCount fixed_iterations_ = 0;
    int repetitions_ = 1;
};

Benchmark *Register(Benchmark *benchmark);

}  // namespace internal

template <class Function, class... Extra>
internal::Benchmark *RegisterBenchmark(const char *name, Function &&function, Extra &&...extra)
{
    return internal::Register(new internal::Benchmark(
        name, [=](State &state) { function(state, extra...); }));
}

// Takes the --benchmark_* flags out of argv; the others stay for the caller.
void Initialize(int *argc, char **argv);
bool ReportUnrecognizedArguments(int argc, char **argv);
std::size_t RunSpecifiedBenchmarks();
void Shutdown();

}  // namespace benchmark

#define BENCHMARK_CONCAT2(a, b) a##b
#define BENCHMARK_CONCAT(a, b) BENCHMARK_CONCAT2(a, b)
#define BENCHMARK(...)                                                             \
    static ::benchmark::internal::Benchmark *BENCHMARK_CONCAT(benchmark_, __LINE__) \
        [[maybe_unused]] = ::benchmark::RegisterBenchmark(#__VA_ARGS__, __VA_ARGS__)
#define BENCHMARK_CAPTURE(function, case_name, ...)                                 \
    static ::benchmark::internal::Benchmark *BENCHMARK_CONCAT(benchmark_, __LINE__) \
        [[maybe_unused]] =                                                          \
            ::benchmark::RegisterBenchmark(#function "/" #case_name, function, __VA_ARGS__)
#define BENCHMARK_MAIN()                                             \
    int main(int argc, char **argv)                                  \
    {                                                                \
        ::benchmark::Initialize(&argc, argv);                        \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv))    \
            return 1;                                                \
        ::benchmark::RunSpecifiedBenchmarks();                       \
        ::benchmark::Shutdown();                                     \
        return 0;                                                    \
    }                                                                \
    int main(int, char **)
