// The runner of the Windows build's stand-in for Google Benchmark: the same
// flags that bench/run.sh passes, the same way of growing the rounds, the
// same console lines and JSON fields.
#include "benchmark/benchmark.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace benchmark {
namespace {

// The list is a function-local static, built on first use. The BENCHMARK macros register from
// static initialisers, before main and in no fixed order between source files, when a plain global
// might not exist yet.
std::vector<std::unique_ptr<internal::Benchmark>> &Registry()
{
    static std::vector<std::unique_ptr<internal::Benchmark>> registry;
    return registry;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Kernel plus user time of the calling thread alone, so work that a case hands to other threads
// does not show in its CPU figure. A failed query gives 0.
double ThreadSeconds()
{
    FILETIME creation, exit, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
        return 0;
    // FILETIME holds a 64-bit count of 100 ns units in two 32-bit halves. The high half is widened
    // first, as a 32-bit value cannot be shifted by 32. The factor below makes 5,000,000 units 0.5
    // s.
    auto ticks = [](const FILETIME &t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
}

// Times are per iteration, but rates are per second of wall time over the whole round. A rate of 0
// counts as not given, and both writers leave it out.
struct Run {
    std::string name;
    std::string family;
    int family_index;
    int instance_index;
    IterationCount iterations;
    double real_ns;
    double cpu_ns;
    double bytes_per_second;
    double items_per_second;
    std::int64_t complexity_n;
    std::map<std::string, Counter> counters;
    std::string error;
    std::string label;
};

// Without the added backslash a quote would end the JSON string early, and the backslashes of a
// Windows path would read as escapes.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Seventeen significant digits are enough for a reader to get the same double back.
std::string Number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Runs the case in rounds of growing length and keeps the figures of the last one only. Each round
// calls the whole function again, set-up included. Each argument adds a part to the name: X with 8
// and 64 becomes X/8/64.
Run Measure(internal::Benchmark &b, int family, int instance, const std::vector<std::int64_t> &args,
            double min_time)
{
    Run run{};
    run.family = b.name_;
    run.name = b.name_;
    for (std::int64_t a : args) {
        run.name += '/';
        run.name += std::to_string(a);
    }
    run.family_index = family;
    run.instance_index = instance;
    IterationCount iterations = b.fixed_iterations_ > 0 ? b.fixed_iterations_ : 1;
    for (;;) {
        // A new State for each round starts times, counters and error afresh, so a shorter round
        // leaves nothing in the result.
        State state(iterations, args);
        b.function_(state);
        double elapsed = state.real_seconds();
        // An error or a fixed count ends after one round, and so does a minimum time of 0. The cap
        // on iterations stops a case whose loop costs next to nothing from growing on and on.
        if (!state.error().empty() || b.fixed_iterations_ > 0 || elapsed >= min_time ||
            iterations >= 1000000000) {
            run.iterations = iterations;
            run.real_ns = iterations > 0 ? state.real_seconds() * 1e9 / iterations : 0;
            run.cpu_ns = iterations > 0 ? state.cpu_seconds() * 1e9 / iterations : 0;
            double seconds = state.real_seconds();
            // The case gives its total for the round, so it is divided by the round's time, not by
            // the iterations. Testing the seconds avoids a division by zero when no time was
            // measured.
            run.bytes_per_second = state.bytes() > 0 && seconds > 0 ? state.bytes() / seconds : 0;
            run.items_per_second = state.items() > 0 && seconds > 0 ? state.items() / seconds : 0;
            run.complexity_n = state.complexity_n();
            run.counters = state.counters;
            run.error = state.error();
            run.label = state.label();
            return run;
        }
        // As Google Benchmark grows the rounds: aim 40% past the minimum
        // time, at most ten times the last round.
        double multiplier = elapsed > 0 ? min_time * 1.4 / elapsed : 10;
        // With a minimum of 0.5 s, 1000 iterations in 0.2 s give 0.7 / 0.2 = 3.5, so 3500 come
        // next. A round of 0.01 s would give 70 and is held to 10.
        if (multiplier > 10 || elapsed / min_time <= 0.1)
            multiplier = 10;
        IterationCount next = static_cast<IterationCount>(iterations * multiplier + 0.5);
        // Cutting to a whole number can leave a small count unchanged: 1 iteration times 1.43 plus
        // 0.5 is 1.93, cut to 1. Adding one keeps the loop moving.
        iterations = next > iterations ? next : iterations + 1;
    }
}

void PrintConsole(const Run &run)
{
    if (!run.error.empty()) {
        std::printf("%-60s ERROR: %s\n", run.name.c_str(), run.error.c_str());
        return;
    }
    std::printf("%-60s %13.0f ns %13.0f ns %10lld", run.name.c_str(), run.real_ns, run.cpu_ns,
                static_cast<long long>(run.iterations));
    if (run.bytes_per_second > 0)
        std::printf(" bytes_per_second=%.4gM/s", run.bytes_per_second / 1048576);
    if (run.items_per_second > 0)
        std::printf(" items_per_second=%.4gk/s", run.items_per_second / 1000);
    for (const auto &[key, counter] : run.counters)
        std::printf(" %s=%.4g", key.c_str(), counter.value);
    std::printf("\n");
}

std::string RunJson(const Run &run)
{
    std::string json = "    {\"name\": \"" + Escaped(run.name) + "\", \"family_index\": " +
                       std::to_string(run.family_index) + ", \"per_family_instance_index\": " +
                       std::to_string(run.instance_index) + ", \"run_name\": \"" +
                       Escaped(run.name) +
                       "\", \"run_type\": \"iteration\", \"repetitions\": 1, "
                       "\"repetition_index\": 0, \"threads\": 1, \"iterations\": " +
                       std::to_string(run.iterations) + ", \"real_time\": " + Number(run.real_ns) +
                       ", \"cpu_time\": " + Number(run.cpu_ns) + ", \"time_unit\": \"ns\"";
    if (run.bytes_per_second > 0)
        json += ", \"bytes_per_second\": " + Number(run.bytes_per_second);
    if (run.items_per_second > 0)
        json += ", \"items_per_second\": " + Number(run.items_per_second);
    // Counters become fields of the entry itself, so their names must differ from the fixed ones
    // above.
    for (const auto &[key, counter] : run.counters)
        json += ", \"" + Escaped(key) + "\": " + Number(counter.value);
    if (!run.label.empty())
        json += ", \"label\": \"" + Escaped(run.label) + "\"";
    if (!run.error.empty())
        json += ", \"error_occurred\": true, \"error_message\": \"" + Escaped(run.error) + "\"";
    return json + "}";
}

// The fit of time = coefficient * N by least squares, and its root mean
// square error relative to the mean time, as Google Benchmark reports them.
std::vector<std::string> FitJson(const std::vector<Run> &runs)
{
    double tn = 0, cn = 0, nn = 0, mean = 0;
    for (const Run &r : runs) {
        double n = static_cast<double>(r.complexity_n);
        tn += r.real_ns * n;
        cn += r.cpu_ns * n;
        nn += n * n;
        mean += r.real_ns;
    }
    // One point shows no growth, and sizes that are all 0 would divide by zero below. The empty
    // result adds no entries.
    if (runs.size() < 2 || nn == 0)
        return {};
    mean /= runs.size();
    // Times of 10 and 25 ns at N = 1 and 2 give (10 + 50) / (1 + 4) = 12 ns per N. The misses are
    // -2 and 1, so the error is sqrt(5 / 2) = 1.58, or 0.09 of the mean 17.5.
    double real = tn / nn, cpu = cn / nn, squares = 0;
    for (const Run &r : runs) {
        double off = r.real_ns - real * r.complexity_n;
        squares += off * off;
    }
    double rms = std::sqrt(squares / runs.size()) / mean;
    const Run &first = runs.front();
    std::string head = "    {\"name\": \"" + Escaped(first.family);
    std::string common = "\", \"family_index\": " + std::to_string(first.family_index) +
                         ", \"per_family_instance_index\": 0, \"run_name\": \"" +
                         Escaped(first.family) +
                         "\", \"run_type\": \"aggregate\", \"repetitions\": 1, \"threads\": 1, ";
    std::printf("%-60s %13.4g N\n%-60s %13.0f %%\n", (first.family + "_BigO").c_str(), real,
                (first.family + "_RMS").c_str(), rms * 100);
    return {head + "_BigO" + common +
                "\"aggregate_name\": \"BigO\", \"aggregate_unit\": \"time\", \"cpu_coefficient\": " +
                Number(cpu) + ", \"real_coefficient\": " + Number(real) +
                ", \"big_o\": \"N\", \"time_unit\": \"ns\"}",
            head + "_RMS" + common +
                "\"aggregate_name\": \"RMS\", \"aggregate_unit\": \"percentage\", \"rms\": " +
                Number(rms) + "}"};
}

}  // namespace

void State::StartTimers()
{
    if (running_)
        return;
    running_ = true;
    real_start_ = WallSeconds();
    cpu_start_ = ThreadSeconds();
}

// Adds the stretch since the last start to the totals, so paused time stays out. The loop's last
// comparison calls this too; if the case is paused by then, the early return adds nothing.
void State::StopTimers()
{
    if (!running_)
        return;
    running_ = false;
    real_ += WallSeconds() - real_start_;
    cpu_ += ThreadSeconds() - cpu_start_;
}

// Takes ownership of the pointer. It stays valid for chained calls such as Name and Apply, because
// a growing list moves the owners and not the objects.
internal::Benchmark *internal::Register(Benchmark *benchmark)
{
    Registry().emplace_back(benchmark);
    return benchmark;
}

namespace {

struct Flags {
    double min_time = 0.5;
    std::string out, filter, program;
} flags;

}  // namespace

// Closes the gaps in argv in place: kept never passes i, so no argument is overwritten before it
// is read. The format flag is dropped without effect, since the output is JSON in any case.
void Initialize(int *argc, char **argv)
{
    flags.program = *argc > 0 ? argv[0] : "";
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        std::string arg = argv[i];
        // Points into argv, not into the local copy, so the value outlives this pass. The '=' in
        // each flag keeps --benchmark_out from matching --benchmark_out_format.
        auto value = [&](const char *flag) -> const char * {
            std::size_t length = std::strlen(flag);
            return arg.compare(0, length, flag) == 0 ? argv[i] + length : nullptr;
        };
        if (const char *v = value("--benchmark_min_time="))
            flags.min_time = std::atof(v);
        else if (const char *v = value("--benchmark_out="))
            flags.out = v;
        else if (const char *v = value("--benchmark_filter="))
            flags.filter = v;
        else if (value("--benchmark_out_format=") == nullptr)
            argv[kept++] = argv[i];
    }
    *argc = kept;
}

// Call after Initialize, as it takes whatever is still in argv for an error.
bool ReportUnrecognizedArguments(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        std::fprintf(stderr, "%s: error: unrecognized command-line flag: %s\n", argv[0], argv[i]);
    return argc > 1;
}

void Shutdown() {}

// Entries are gathered in memory and written after the last case. The count returned includes the
// fit entries, and is 0 if the file cannot be opened.
std::size_t RunSpecifiedBenchmarks()
{
    const double min_time = flags.min_time;
    const std::string &out = flags.out, &filter = flags.filter;
    std::vector<std::string> entries;
    std::printf("%-60s %16s %16s %10s\n", "Benchmark", "Time", "CPU", "Iterations");
    int family = 0;
    for (auto &b : Registry()) {
        // The filter is a plain substring, not a pattern. Skipped families do not use up a family
        // index.
        if (!filter.empty() && b->name_.find(filter) == std::string::npos)
            continue;
        std::vector<std::vector<std::int64_t>> args = b->args_;
        // A case without arguments still runs once, with an empty list.
        if (args.empty())
            args.push_back({});
        std::vector<Run> runs;
        int instance = 0;
        for (const auto &a : args) {
            std::vector<Run> repeated;
            for (int r = 0; r < b->repetitions_; ++r)
                repeated.push_back(Measure(*b, family, instance, a, min_time));
            std::sort(repeated.begin(), repeated.end(),
                      [](const Run &x, const Run &y) { return x.real_ns < y.real_ns; });
            // The median by wall time; for an even number it is the upper of the middle two, such
            // as the third of four.
            Run run = repeated[repeated.size() / 2];
            ++instance;
            PrintConsole(run);
            std::fflush(stdout);
            entries.push_back(RunJson(run));
            // A failed run is still printed and written, but its times would distort the fit.
            if (run.error.empty())
                runs.push_back(run);
        }
        if (b->complexity_ == oN)
            for (const std::string &fit : FitJson(runs))
                entries.push_back(fit);
        ++family;
    }
    if (!out.empty()) {
        std::FILE *file = std::fopen(out.c_str(), "w");
        if (file == nullptr) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            return 0;
        }
        std::fprintf(file, "{\n  \"context\": {\"executable\": \"%s\", \"library_build_type\": \"release\"},\n  \"benchmarks\": [\n",
                     Escaped(flags.program).c_str());
        for (std::size_t i = 0; i < entries.size(); ++i)
            std::fprintf(file, "%s%s\n", entries[i].c_str(), i + 1 < entries.size() ? "," : "");
        std::fprintf(file, "  ]\n}\n");
        std::fclose(file);
    }
    return entries.size();
}

}  // namespace benchmark
