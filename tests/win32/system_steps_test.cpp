// The other Windows services, one kernel or runtime entry replaced at a
// time: what they ask the system and how they read its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "checksum/crc16_fast.h"
#include "morvex.h"
#include "platform/os.h"
#include "platform/x86/processor.h"
#include "support/temp_dir.h"
#include "win32/replaced_entry.h"

namespace {

using platform::win32::systemCalls;
using support::Replaced;

// The answer ScriptedLocale gives next; nullptr makes it report failure.
const char *separatorText;
int localeCalls;

int WINAPI ScriptedLocale(LCID locale, LCTYPE type, LPSTR data, int size)
{
    ++localeCalls;
    EXPECT_EQ(locale, static_cast<LCID>(LOCALE_SYSTEM_DEFAULT));
    EXPECT_EQ(type, static_cast<LCTYPE>(LOCALE_SDECIMAL));
    EXPECT_EQ(size, 16);
    if (separatorText == nullptr)
        return 0;
    std::strcpy(data, separatorText);
    // The real function counts the terminator too, so "," returns 2 and an empty separator returns
    // 1, which keeps it apart from the 0 of a failure.
    return static_cast<int>(std::strlen(separatorText)) + 1;
}

// An empty separator must come back as '\0' and a failed query as no value at all. Of a longer
// text only the first byte counts: "\xC2\xB7" gives '\xC2'.
TEST(Win32SystemSteps, TheDecimalSeparatorIsTheFirstByteOfTheLocales)
{
    struct Case {
        const char *text;  // nullptr: the query fails
        std::optional<char> separator;
    } cases[] = {
        {",", ','}, {".", '.'}, {"\xC2\xB7", '\xC2'}, {",,", ','}, {"", '\0'}, {nullptr, std::nullopt},
    };
    Replaced<decltype(systemCalls.GetLocaleInfoA)> locale{systemCalls.GetLocaleInfoA, ScriptedLocale};
    for (const Case &c : cases) {
        separatorText = c.text;
        localeCalls = 0;
        EXPECT_EQ(platform::DecimalSeparator(), c.separator) << (c.text ? c.text : "failing");
        EXPECT_EQ(localeCalls, 1);
    }
}

// The locale-dependent check with separators that a machine's locales do
// not offer on demand, and with a failing query.
TEST(Win32SystemSteps, TheFirstByteOfTheLocalesSeparatorIsThePoint)
{
    struct Case {
        std::string separator, text;
        int expected;
    };
    const Case cases[] = {
        {",", "1,5", 1}, {",", ",5", 1}, {",", "1,", 1}, {",", "-1,5e3", 1},
        {",", "1.5", 0}, {",", "1,5.2", 0}, {",", "1,5,2", 0},
        {".", "1.5", 1}, {".", "1,5", 0},
        // Sign, blank and digit are classed before the point, so such a
        // separator never acts as one.
        {"+", "1+5", 0}, {"+", "+1", 1}, {"-", "-1", 1}, {"-", "1-5", 0},
        {" ", "1 5", 0}, {" ", " 1", 1}, {"5", "155", 1}, {"5", "5", 1}, {"5", "1.5", 0},
        // A letter separator is the point and no longer opens an exponent.
        {"e", "1e5", 1}, {"e", "e5", 1}, {"e", "1e5e5", 0}, {"e", "1eE5", 1}, {"e", "1E5", 1},
        {"E", "1E5", 1}, {"E", "1e5", 1}, {"E", "1E5e3", 1}, {"E", "1E5E3", 0},
        // Of a separator of several bytes only the first is the point; the
        // others are bytes like any other.
        {"\xC2\xB7", "1\xC2" "5", 1}, {"\xC2\xB7", "1\xC2\xB7" "5", 0}, {"\xC2\xB7", "1.5", 0},
        {",,", "1,5", 1}, {",,", "1,,5", 0}, {"\xA0", "-\xA0" "5", 1}, {"\xFF", "1\xFF", 1},
        // An empty separator gives no point at all.
        {"", "1.5", 0}, {"", "15", 1}, {"", "1e5", 1},
    };
    Replaced<decltype(systemCalls.GetLocaleInfoA)> locale{systemCalls.GetLocaleInfoA, ScriptedLocale};
    for (const Case &c : cases) {
        separatorText = c.separator.c_str();
        EXPECT_EQ(UtlLocaleIsValidFloat(c.text.c_str()), c.expected)
            << "separator \"" << c.separator << "\", text \"" << c.text << '"';
    }
}

TEST(Win32SystemSteps, AFailingLocaleQueryRejectsEveryText)
{
    Replaced<decltype(systemCalls.GetLocaleInfoA)> locale{systemCalls.GetLocaleInfoA, ScriptedLocale};
    separatorText = nullptr;
    localeCalls = 0;
    for (const char *text : {"1", "1.5", "-1e5", ",5", "0"})
        EXPECT_EQ(UtlLocaleIsValidFloat(text), 0) << text;
    EXPECT_EQ(localeCalls, 5);
}

TEST(Win32SystemSteps, TheLocaleIsAskedAgainOnEveryCall)
{
    const struct {
        const char *separator;
        int expected;
    } steps[] = {{",", 1}, {".", 0}, {",", 1}, {"e", 0}};
    Replaced<decltype(systemCalls.GetLocaleInfoA)> locale{systemCalls.GetLocaleInfoA, ScriptedLocale};
    localeCalls = 0;
    int step = 0;
    for (const auto &s : steps) {
        separatorText = s.separator;
        EXPECT_EQ(UtlLocaleIsValidFloat("1,5"), s.expected) << "step " << step;
        EXPECT_EQ(localeCalls, ++step);
    }
}

std::vector<int> drivesAsked;

char *__cdecl ScriptedCurrentDirectory(int drive, char *buffer, int size)
{
    drivesAsked.push_back(drive);
    EXPECT_EQ(size, 260);
    // Drive 3 is the one drive with a current directory; the null return for the others is what
    // the caller must read as "none".
    if (drive != 3)
        return nullptr;
    std::strcpy(buffer, "C:\\");
    return buffer;
}

TEST(Win32SystemSteps, EachDriveIsAskedForItsCurrentDirectoryIn260Bytes)
{
    Replaced<decltype(systemCalls._getdcwd)> currentDirectory{systemCalls._getdcwd,
                                                              ScriptedCurrentDirectory};
    drivesAsked.clear();
    EXPECT_TRUE(platform::DriveHasCurrentDirectory(3));
    EXPECT_FALSE(platform::DriveHasCurrentDirectory(0));
    EXPECT_FALSE(platform::DriveHasCurrentDirectory(26));
    // The numbers must arrive unchanged and in call order, with 0 and 26 passed on to the runtime
    // rather than rejected beforehand.
    EXPECT_EQ(drivesAsked, (std::vector<int>{3, 0, 26}));
}

int __cdecl RefusedMkdir(const char *)
{
    errno = EACCES;
    return -1;
}

// The runtime's own _stat of the missing directory after a refused _mkdir
// sets errno to ENOENT: the caller still reads the refusal.
TEST(Win32SystemSteps, AFailedMakeLeavesItsErrnoOverTheLookAfterIt)
{
    support::TempDir temp;
    // The / binds before the +, so this names b inside a directory a that does not exist either.
    const std::string path = temp / "a" + "\\b";
    Replaced<decltype(systemCalls._mkdir)> refused{systemCalls._mkdir, RefusedMkdir};
    errno = 0;
    EXPECT_EQ(UtlDirectoryCreate(path.c_str()), 0);
    EXPECT_EQ(errno, EACCES) << std::strerror(errno);
    EXPECT_FALSE(UtlDirectoryExists((temp / "a").c_str()));
}

// The processor queries found by name, as a case of the table below has them.
struct Queries {
    // When false, ScriptedLoad returns null and neither a lookup nor a free may follow.
    bool library;
    FARPROC isPresent, xstate;
};
// The scripted entries are plain functions and cannot capture a case, so they read it here; it
// must be set before the library is called.
const Queries *queries;
std::vector<std::string> loaded, lookedUp;
int freed;
// The scripted entries only compare this handle, so it needs to be non-null but need not name a
// loaded module.
HMODULE fakeKernel = reinterpret_cast<HMODULE>(0x1000);

BOOL WINAPI FeatureAbsent(DWORD)
{
    return FALSE;
}

BOOL WINAPI FeaturePresent(DWORD feature)
{
    // Says yes to the SSE2 question alone, so asking about another feature by mistake would read
    // as absent.
    return feature == PF_XMMI64_INSTRUCTIONS_AVAILABLE;
}

DWORD64 WINAPI LegacyStateOnly()
{
    // Lacks the AVX bit that AvxState adds, so the state query succeeds and still denies the wide
    // registers.
    return 3;
}

DWORD64 WINAPI AvxState()
{
    return 3 | XSTATE_MASK_AVX;
}

DWORD64 WINAPI Avx512State()
{
    return 3 | XSTATE_MASK_AVX | XSTATE_MASK_AVX512;
}

// The opmask registers saved, the upper halves of the ZMM registers not.
DWORD64 WINAPI PartOfAvx512State()
{
    return 3 | XSTATE_MASK_AVX | (XSTATE_MASK_AVX512 & ~(1ull << XSTATE_AVX512_ZMM_H));
}

HMODULE WINAPI ScriptedLoad(LPCSTR name)
{
    loaded.push_back(name);
    return queries->library ? fakeKernel : nullptr;
}

FARPROC WINAPI ScriptedLookup(HMODULE module, LPCSTR name)
{
    EXPECT_EQ(module, fakeKernel);
    lookedUp.push_back(name);
    if (std::strcmp(name, "IsProcessorFeaturePresent") == 0)
        return queries->isPresent;
    if (std::strcmp(name, "GetEnabledXStateFeatures") == 0)
        return queries->xstate;
    // A name outside the two expected ones gets null, and its entry in lookedUp makes the list
    // comparison fail.
    return nullptr;
}

BOOL WINAPI ScriptedFree(HMODULE module)
{
    EXPECT_EQ(module, fakeKernel);
    ++freed;
    return TRUE;
}

TEST(Win32SystemSteps, VectorFeaturesNeedTheSystemsWordByName)
{
    const auto present = support::AsEntryPoint(FeaturePresent);
    const auto absent = support::AsEntryPoint(FeatureAbsent);
    const auto avx = support::AsEntryPoint(AvxState);
    const auto legacy = support::AsEntryPoint(LegacyStateOnly);
    const auto avx512 = support::AsEntryPoint(Avx512State);
    const auto partOf512 = support::AsEntryPoint(PartOfAvx512State);
    struct Case {
        const char *what;
        Queries queries;
        bool xmm, ymm, zmm;  // what the system confirms it saves
    } cases[] = {
        {"no kernel library", {false, nullptr, nullptr}, false, false, false},
        {"no feature query", {true, nullptr, avx512}, false, false, false},
        {"SSE2 not enabled", {true, absent, avx512}, false, false, false},
        {"no state query", {true, present, nullptr}, true, false, false},
        {"AVX state not saved", {true, present, legacy}, true, false, false},
        {"AVX-512 state not saved", {true, present, avx}, true, true, false},
        {"part of the AVX-512 state saved", {true, present, partOf512}, true, true, false},
        {"everything confirmed", {true, present, avx512}, true, true, true},
    };
    const platform::x86::Instructions has = platform::x86::ProcessorInstructions();
    Replaced<decltype(systemCalls.LoadLibraryA)> load{systemCalls.LoadLibraryA, ScriptedLoad};
    Replaced<decltype(systemCalls.GetProcAddress)> lookup{systemCalls.GetProcAddress, ScriptedLookup};
    Replaced<decltype(systemCalls.FreeLibrary)> release{systemCalls.FreeLibrary, ScriptedFree};
    for (const Case &c : cases) {
        queries = &c.queries;
        loaded.clear();
        lookedUp.clear();
        freed = 0;
        const platform::VectorFeatures usable = platform::UsableVectorFeatures();
        const bool ymm = c.ymm && has.avx && has.osxsave;
        EXPECT_EQ(usable.sse2, c.xmm && has.sse2) << c.what;
        EXPECT_EQ(usable.pclmul, c.xmm && has.pclmul) << c.what;
        EXPECT_EQ(usable.avx2, ymm && has.avx2 && has.popcnt) << c.what;
        EXPECT_EQ(usable.vpclmul256, ymm && has.vpclmulqdq) << c.what;
        const bool zmm = ymm && c.zmm && has.avx512f;
        EXPECT_EQ(usable.vpclmul512, zmm && has.vpclmulqdq) << c.what;
        EXPECT_EQ(usable.vbmi2, zmm && has.avx512bw && has.avx512vbmi2 && has.popcnt) << c.what;
        EXPECT_EQ(loaded, std::vector<std::string>{"KERNEL32.DLL"}) << c.what;
        EXPECT_EQ(freed, c.queries.library ? 1 : 0) << c.what;
        std::sort(lookedUp.begin(), lookedUp.end());
        EXPECT_EQ(lookedUp, c.queries.library ? (std::vector<std::string>{"GetEnabledXStateFeatures",
                                                                          "IsProcessorFeaturePresent"})
                                              : std::vector<std::string>{})
            << c.what;
        // The checksum's choice of fold asks the system afresh each time.
        loaded.clear();
        EXPECT_EQ(Crc16FoldWidth(), Crc16FoldWidth(usable)) << c.what;
        EXPECT_EQ(loaded.size(), 1u) << c.what;
    }
}

}  // namespace
