// The name validators. Paths are refused past 260 characters, so growth is
// measured within that limit: a directory path of 1, 10 and 100 components
// (100 one-letter components are 199 characters), and names of 8 to 255
// characters. The nearest C library work is a strcspn over the refused
// characters with a strcasecmp against each reserved name.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <strings.h>

#include "bench_util.h"
#include "morvex.h"

namespace {

// Compared with a whole name, ignoring case: "con" is refused and "console" is not.
const char *const kReserved[] = {"CLOCK$", "CON",  "AUX",  "COM1", "COM2", "COM3", "COM4",
                                 "LPT1",   "LPT2", "LPT3", "LPT4", "NUL",  "PRN"};
// The backslash is not in this set, so the two path cases below cut the path at it before they
// check a name.
const char kRefused[] = "\"*/:<>?\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
                        "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f";

bool NameByLibc(const char *name)
{
    // strcspn gives the index of the first refused character, or the length if there is none. For
    // "a:b" that is 1, where the colon stands, so the name is refused; an empty name passes.
    if (name[std::strcspn(name, kRefused)] != '\0')
        return false;
    for (const char *reserved : kReserved)
        if (strcasecmp(name, reserved) == 0)
            return false;
    return true;
}

// N is the name's length here, so the fitted coefficient reads as time per character.
void NameLengths(benchmark::internal::Benchmark *b)
{
    b->Arg(8)->Arg(64)->Arg(255)->Complexity(benchmark::oN);
}

void BaseFilenameValid_Utl(benchmark::State &state)
{
    const std::string name = bench::Text(static_cast<std::size_t>(state.range(0)), "Report_7 {old}");
    // Checked once before the loop, outside the timers. A refusal would take an early way out and
    // give a time that says nothing about the full check, so the case is skipped with an error
    // instead.
    if (UtlBaseFilenameValid(name.c_str()) != 1)
        state.SkipWithError("the name was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlBaseFilenameValid(name.c_str()));
    state.SetComplexityN(state.range(0));
}

void BaseFilenameValid_Libc(benchmark::State &state)
{
    const std::string name = bench::Text(static_cast<std::size_t>(state.range(0)), "Report_7 {old}");
    for (auto _ : state)
        benchmark::DoNotOptimize(NameByLibc(name.c_str()));
    state.SetComplexityN(state.range(0));
}

// C:\Data\ and a name of the given length with a three-letter extension.
std::string FilePath(std::size_t length)
{
    // The length counts the name with its extension but not the folder. It must be at least 4, or
    // the unsigned subtraction below wraps round.
    std::string path = "C:\\Data\\";
    path += bench::Text(length - 4, "report");
    return path += ".txt";
}

void FilenameValid_Utl(benchmark::State &state)
{
    const std::string path = FilePath(static_cast<std::size_t>(state.range(0)));
    if (UtlFilenameValid(path.c_str()) != 1)
        state.SkipWithError("the name was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlFilenameValid(path.c_str()));
    state.SetComplexityN(state.range(0));
}

void FilenameValid_Libc(benchmark::State &state)
{
    const std::string path = FilePath(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Splitting the path belongs to the work being compared, so it is done inside the timed
        // loop.
        const char *p = path.c_str();
        const char *name = std::strrchr(p, '\\');
        name = name != nullptr ? name + 1 : p;
        // Room for the name up to its last dot and a terminator: at the longest argument, 255,
        // that is 251 characters and one more.
        char base[261];
        const char *dot = std::strrchr(name, '.');
        std::size_t length = dot != nullptr ? static_cast<std::size_t>(dot - name) : std::strlen(name);
        std::memcpy(base, name, length);
        base[length] = '\0';
        // The extension is checked as a name of its own, and only if there is a dot and the part
        // before it passed.
        benchmark::DoNotOptimize(NameByLibc(base) && (dot == nullptr || NameByLibc(dot + 1)));
    }
    state.SetComplexityN(state.range(0));
}

// C:\a\a\...: the given number of one-letter components.
std::string DirectoryPath(std::size_t components)
{
    std::string path = "C:";
    for (std::size_t i = 0; i < components; ++i)
        path += "\\a";
    return path;
}

void DirNameValid_Utl(benchmark::State &state)
{
    const std::string path = DirectoryPath(static_cast<std::size_t>(state.range(0)));
    if (UtlDirNameValid(path.c_str()) != 1)
        state.SkipWithError("the path was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlDirNameValid(path.c_str()));
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(path.size());
}

void DirNameValid_Libc(benchmark::State &state)
{
    const std::string path = DirectoryPath(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The walk below writes terminators into the text, so each iteration works on a fresh
        // copy. The drive's two characters are left out because the colon would be refused.
        char copy[261];
        std::strcpy(copy, path.c_str() + 2);
        bool valid = true;
        char *rest = copy;
        while (valid && *rest != '\0') {
            rest += std::strspn(rest, "/\\");
            std::size_t length = std::strcspn(rest, "/\\");
            // Nothing but separators was left, so the path ended in one; that is no empty
            // component to check.
            if (length == 0)
                break;
            // The component is ended in place so that NameByLibc sees it alone. Putting the
            // character back lets the loop go on at the separator, or stop at the real end of the
            // path.
            char saved = rest[length];
            rest[length] = '\0';
            valid = NameByLibc(rest);
            rest[length] = saved;
            rest += length;
        }
        benchmark::DoNotOptimize(valid);
    }
    state.SetComplexityN(state.range(0));
}

// One component as long as the 100 above, to tell the cost of a component
// from the cost of a byte.
void DirNameValid_OneLongComponent(benchmark::State &state)
{
    std::string path = "C:\\";
    path += bench::Text(196, "abcdefgh");
    for (auto _ : state)
        benchmark::DoNotOptimize(UtlDirNameValid(path.c_str()));
    state.counters["bytes"] = static_cast<double>(path.size());
}

// N is the number of components, so the coefficient is time per component, not per byte.
void Components(benchmark::internal::Benchmark *b)
{
    b->Arg(1)->Arg(10)->Arg(100)->Complexity(benchmark::oN);
}

}  // namespace

// The part before the slash is shared by the rows to be compared, and the part after it tells
// whose work was timed. The argument is added behind, as in /64.
BENCHMARK(BaseFilenameValid_Utl)->Name("BaseFilenameValid/UtlBaseFilenameValid")->Apply(NameLengths);
BENCHMARK(BaseFilenameValid_Libc)->Name("BaseFilenameValid/strcspn+strcasecmp")->Apply(NameLengths);
BENCHMARK(FilenameValid_Utl)->Name("FilenameValid/UtlFilenameValid")->Apply(NameLengths);
BENCHMARK(FilenameValid_Libc)->Name("FilenameValid/strrchr+strcspn+strcasecmp")->Apply(NameLengths);
BENCHMARK(DirNameValid_Utl)->Name("DirNameValid/UtlDirNameValid")->Apply(Components);
BENCHMARK(DirNameValid_Libc)->Name("DirNameValid/strspn+strcspn+strcasecmp")->Apply(Components);
// Without arguments this runs as a single case, with no size in its name and no fit.
BENCHMARK(DirNameValid_OneLongComponent)->Name("DirNameValid/UtlDirNameValid/one component of 199 bytes");

BENCHMARK_MAIN();
