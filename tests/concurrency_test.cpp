// Exports that keep no state, called from many threads at once on the same
// inputs: every answer equals the one a single thread got first. Run under
// ThreadSanitizer (the linux-tsan preset) this also finds unguarded sharing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "morvex.h"
#include "support/temp_dir.h"

namespace {

// Runs library exports from sixteen threads at once and compares what they return with answers
// known before the threads start. In the first test each row of a table turns an input number into
// a text. One thread records the texts, then all threads recompute them in shifted orders. The
// other tests do the same with files and directories in a temporary directory. Threads only count
// mismatches in atomics, and the main thread joins them before it judges the counts, so the shared
// expected values are read-only while threads run.
constexpr int kThreads = 16;
// Every thread goes through all inputs of a row this many times, so a row of 300 inputs is checked
// 16 * 8 * 300 = 38400 times.
constexpr int kRounds = 8;

// The answer of one export for input number i, as text.
struct Export {
    const char *name;
    // The answer is asked for 0 to inputs - 1; must be above zero, as the test takes a remainder
    // by it.
    int inputs;
    // Must depend on the input number alone and keep its buffers local, because all threads call
    // the same object at once.
    std::function<std::string(int)> answer;
};

// Makes a repeatable text of 3 to 39 characters from the alphabet, so callers' 64-byte buffers
// hold it with its terminator. The length is 3 + i % 37, and a linear congruential sequence in
// wrapping unsigned arithmetic picks the letters. For i = 0 and "ab|c " the states are 0, 12345
// and 3554416254; their upper halves 0, 0 and 54236 modulo 5 give "aab".
std::string Numbered(int i, const char *alphabet)
{
    std::string text;
    const std::string letters(alphabet);
    // The low bits of such a sequence repeat after short periods, so the letter is taken from the
    // bits above the lowest 16.
    for (unsigned n = static_cast<unsigned>(i) * 2654435761u; text.size() < static_cast<std::size_t>(3 + i % 37); n = n * 1103515245u + 12345u)
        text += letters[(n >> 16) % letters.size()];
    return text;
}

// The callback runs on the parsing thread, so each thread collects into a
// text of its own.
thread_local std::string *collecting = nullptr;

// Appends one entry per call to the calling thread's text, such as "a=NULL;" for letter a without
// a value. Writing NULL out keeps a missing value apart from an empty one, which gives "a=;". The
// thread must have set collecting first.
int UTL_CALL Collect(char letter, char *value, unsigned int)
{
    *collecting += std::string(1, letter) + "=" + (value != nullptr ? value : "NULL") + ";";
    return 1;
}

// Each lambda makes its input from i, calls one export and puts all it wants compared into the
// returned text. Where the input is a plain number the count covers the range: the 4096 masks i *
// 16 + i % 16 run from 0 to 65535, and the 256 characters are every char value.
const Export kExports[] = {
    {"UtlBuildBlock", 300,
     [](int i) {
         char block[289];
         // The second text uses i + 7, so that it differs from the first in length and letters:
         // for i = 0 they have 3 and 10 characters.
         UtlBuildBlock(Numbered(i, "ab|c ").c_str(), Numbered(i + 7, "xy|z").c_str(), block);
         return std::string(block);
     }},
    {"UtlSplitBlock", 300,
     [](int i) {
         char name[33], data[64];
         UtlSplitBlock(Numbered(i, "ab|c ").c_str(), name, data);
         return std::string(name) + "/" + data;
     }},
    {"UtlStripBlanks", 300,
     [](int i) {
         char text[64];
         // The export takes a writable buffer, so the generated text is copied into a local array
         // that no other thread sees.
         std::strcpy(text, Numbered(i, " \tab\n").c_str());
         // The result is copied into a string before the local array goes out of scope.
         return std::string(UtlStripBlanks(text));
     }},
    {"UtlIsBlankStr", 300, [](int i) { return std::to_string(UtlIsBlankStr(Numbered(i, " \t\r\n\v\fa").c_str())); }},
    {"UtlPadStr", 300,
     [](int i) {
         char text[64];
         std::strcpy(text, Numbered(i, "abc").c_str());
         return std::string(UtlPadStr(text, static_cast<unsigned>(i % 50), '.'));
     }},
    {"UtlStripQuotesStr", 300,
     [](int i) {
         char text[64];
         std::strcpy(text, Numbered(i, "\"a\"b").c_str());
         UtlStripQuotesStr(text);
         return std::string(text);
     }},
    {"UtlSecMapMaskToChar", 4096,
     [](int i) { return std::string(1, UtlSecMapMaskToChar(static_cast<unsigned short>(i * 16 + i % 16))); }},
    {"UtlSecMapCharToMask", 256,
     [](int i) { return std::to_string(UtlSecMapCharToMask(static_cast<char>(i))); }},
    {"UtlParseOptions", 300,
     [](int i) {
         char line[64];
         std::strcpy(line, Numbered(i, "/abc: x'").c_str());
         std::string seen;
         // Set anew on every call, since the text it pointed to in the previous call is gone.
         collecting = &seen;
         // Kept as a statement of its own: seen and line must be complete before the next
         // statement joins them.
         const UTL_HRESULT result = UtlParseOptions(line, "ab:c::", Collect, 0);
         // The line is part of the answer too, so any change the parser makes in the buffer is
         // compared as well.
         return seen + "|" + std::to_string(result) + "|" + line;
     }},
    {"UtlIsValidInt", 300, [](int i) { return std::to_string(UtlIsValidInt(Numbered(i, "12 +-x").c_str())); }},
    {"UtlIsValidFloat", 300,
     [](int i) { return std::to_string(UtlIsValidFloat(Numbered(i, "12.e+- ").c_str())); }},
    {"UtlLocaleIsValidFloat", 300,
     [](int i) { return std::to_string(UtlLocaleIsValidFloat(Numbered(i, "12.,e+- ").c_str())); }},
    {"UtlConvertToSystemTime", 300,
     [](int i) {
         // Zeroed so that fields the export leaves alone print as 0 and not as indeterminate
         // values that would differ between calls.
         UTL_SYSTEMTIME record{};
         // Multiplied as unsigned so that overflow wraps: i = 0 gives -1000, i = 1 gives 7653321,
         // and from i = 281 on the values are negative again.
         const int converted = UtlConvertToSystemTime(static_cast<int>(static_cast<unsigned>(i) * 7654321u - 1000u), &record);
         return std::to_string(converted) + " " + std::to_string(record.wYear) + "-" +
                std::to_string(record.wMonth) + "-" + std::to_string(record.wDay) + " " +
                std::to_string(record.wHour) + ":" + std::to_string(record.wMinute) + ":" +
                std::to_string(record.wSecond) + " " + std::to_string(record.wDayOfWeek);
     }},
    {"UtlFloatStringToULong", 300,
     [](int i) { return std::to_string(UtlFloatStringToULong(Numbered(i, "12.e-5 ").c_str(), i % 14 - 2)); }},
    {"UtlIsConvertibleFloatString", 300,
     [](int i) { return std::to_string(UtlIsConvertibleFloatString(Numbered(i, "429.e+6").c_str(), i % 14 - 2)); }},
    {"UtlBaseFilenameValid", 300,
     [](int i) { return std::to_string(UtlBaseFilenameValid(Numbered(i, "CONaux1.*").c_str())); }},
    {"UtlFilenameValid", 300,
     [](int i) { return std::to_string(UtlFilenameValid(Numbered(i, "C:\\con.t*?").c_str())); }},
    {"UtlDirNameValid", 300,
     [](int i) { return std::to_string(UtlDirNameValid(Numbered(i, "C:\\/con.a*:").c_str())); }},
    {"UtlDriveExists", 300,
     [](int i) { return std::to_string(UtlDriveExists(i % 3 == 0 ? nullptr : Numbered(i, "\\ab:/").c_str())); }},
    {"UtlLongFilenameSupported", 30,
     [](int i) {
         const char *paths[] = {".", "", "rel\\x", "\\\\srv", "\\\\srv\\", "0:\\x"};
         return std::to_string(UtlLongFilenameSupported(paths[i % 6]));
     }},
    // Paths for which no query gives a figure: the answer cannot change
    // while the test runs, and each call still loads and frees the library.
    {"UtlGetDiskFreeSpace", 30,
     [](int i) {
         const char *paths[] = {"\\\\srv", "\\\\srv\\", "0:\\x"};
         return std::to_string(UtlGetDiskFreeSpace(paths[i % 3]));
     }},
};

TEST(Concurrency, StatelessExportsAnswerAsOnOneThread)
{
    for (const Export &e : kExports) {
        // Filled before the first thread starts and only read afterwards, so it needs no lock.
        std::vector<std::string> expected;
        for (int i = 0; i < e.inputs; ++i)
            expected.push_back(e.answer(i));
        std::atomic<int> wrong{0};
        std::atomic<int> firstWrong{-1};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // Everything is captured by reference except t, which the loop goes on changing while
            // the thread runs.
            threads.emplace_back([&, t] {
                for (int round = 0; round < kRounds; ++round) {
                    for (int k = 0; k < e.inputs; ++k) {
                        // Threads start at different inputs but still visit each one once a round.
                        // With 30 inputs, thread 3 in round 2 starts at (0 + 51 + 2) % 30 = 23.
                        const int i = (k + t * 17 + round) % e.inputs;
                        if (e.answer(i) != expected[i]) {
                            ++wrong;
                            int none = -1;
                            // Succeeds only while firstWrong is still -1, so the first mismatch to
                            // get here stays. A failed exchange overwrites none, which is why it
                            // is made afresh each time.
                            firstWrong.compare_exchange_strong(none, i);
                        }
                    }
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_EQ(wrong.load(), 0) << e.name << ": first input that differed: #" << firstWrong.load();
    }
}

// Many files checksummed at once, each by every thread, against the value
// that one thread got first. The last two span many read blocks.
TEST(Concurrency, FileChecksumsOfManyFilesAtOnce)
{
    support::TempDir dir;
    std::vector<std::string> paths;
    std::vector<unsigned short> expected;
    for (int f = 0; f < 50; ++f) {
        // Sizes run from 0, an empty file, to 47 * 4099 = 192653 bytes, then 1572864 and 2359296
        // for the last two.
        const unsigned size = f < 48 ? static_cast<unsigned>(f) * 4099u : static_cast<unsigned>(f - 46) * 786432u;
        std::string bytes;
        for (unsigned n = static_cast<unsigned>(f) * 40503u, i = 0; i < size; ++i)
            bytes += static_cast<char>((n = n * 1103515245u + 12345u) >> 24);
        paths.push_back(dir / ("file" + std::to_string(f) + ".bin"));
        ASSERT_TRUE(support::WriteFile(paths.back(), bytes));
        unsigned short checksum = 0;
        ASSERT_EQ(UtlFileCRC(paths.back().c_str(), &checksum), 1) << paths.back();
        expected.push_back(checksum);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (std::size_t k = 0; k < paths.size(); ++k) {
                    // Steps of 5 over 50 files make threads 0 and 10 begin with the same file
                    // while others begin elsewhere, so both shared and separate reads occur.
                    const std::size_t f = (k + static_cast<std::size_t>(t) * 5) % paths.size();
                    unsigned short checksum = 0;
                    if (UtlFileCRC(paths[f].c_str(), &checksum) != 1 || checksum != expected[f])
                        ++wrong;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Directories looked up, and files copied, by all threads at once: each
// answer and each copy as one thread alone makes it.
TEST(Concurrency, DirectoryLookupsAndCopiesAtOnce)
{
    support::TempDir dir;
    ASSERT_EQ(UtlDirectoryCreate((dir / "a\\b\\c").c_str()), 1);
    ASSERT_TRUE(support::WriteFile(dir / "a/file.txt", "x"));
    const std::string lookups[] = {dir / "a", dir / "a\\b", dir / "a/b\\c", dir / "a\\file.txt", dir / "missing"};
    // Matches lookups by index: directories give 1 under either separator, while an existing file
    // and a missing name give 0.
    const std::vector<int> expected = {1, 1, 1, 0, 0};
    std::vector<std::string> contents;
    for (int t = 0; t < kThreads; ++t) {
        // Every source has its own length and letter, from an empty one to 135000 times 'p', so a
        // mixed-up or shortened copy cannot pass for the right one.
        contents.push_back(std::string(static_cast<std::size_t>(t) * 9000, static_cast<char>('a' + t)));
        ASSERT_TRUE(support::WriteFile(dir / ("source" + std::to_string(t)), contents.back()));
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t k = 0; k < expected.size(); ++k)
                    if (UtlDirectoryExists(lookups[k].c_str()) != expected[k])
                        ++wrong;
                // Every thread copies every source, each to a name of its own.
                const int s = (t + round) % kThreads;
                // The thread number in the name keeps two threads from writing one target. With 20
                // rounds over 16 sources, rounds 16 to 19 copy again onto targets from rounds 0 to
                // 3, so replacing an existing file is covered too.
                const std::string target = dir / ("copy" + std::to_string(t) + "-" + std::to_string(s));
                if (UtlFileCopy((dir / ("source" + std::to_string(s))).c_str(), target.c_str()) == 0 ||
                    support::ReadFile(target) != contents[static_cast<std::size_t>(s)])
                    ++wrong;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Sixteen threads make overlapping branches of one tree: each thread's own
// leaf, below prefixes that all of them share.
TEST(Concurrency, DirectoryCreateRacingForOverlappingBranches)
{
    support::TempDir dir;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                char branch[64];
                // Thread 5 in round 0 makes r0\shared\s1\leaf5, sharing s1 with threads 1, 9 and
                // 13. The round number starts a new tree, so the race for the prefixes is run ten
                // times.
                std::snprintf(branch, sizeof branch, "r%d\\shared\\s%d\\leaf%d", round, t % 4, t);
                const std::string path = dir / branch;
                // Creation must report 1 even when another thread has just made a shared prefix,
                // and the leaf must then be visible to its creator.
                if (UtlDirectoryCreate(path.c_str()) != 1 || UtlDirectoryExists(path.c_str()) != 1)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
