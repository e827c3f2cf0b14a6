// The steps of the Windows volume services, one kernel entry replaced at a
// time: the version gate for the 64-bit free-space query, its lookup by
// name, the cluster fallback, and what the volume information is asked.
// The real kernel answers every entry a case leaves alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "morvex.h"
#include "win32/replaced_entry.h"

namespace {

using platform::win32::systemCalls;
using support::Replaced;

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

// The system's answers for one case.
struct Platform {
    // The defaults describe an NT system on which every step works, so a case only states what
    // differs.
    bool versionOk = true;
    DWORD platformId = VER_PLATFORM_WIN32_NT, build = 2195;
    bool library = true, entryPoint = true;
    bool queryOk = true;
    // 0 is a special answer: the 64-bit query succeeds, yet the library is expected to go on to
    // the cluster query.
    std::uint64_t totalFree = 0;
    bool clusterOk = true;
    // The last error that each query leaves when it fails.
    DWORD queryError = ERROR_PATH_NOT_FOUND, clusterError = ERROR_INVALID_NAME;
    // These give 8 * 512 * 1000 = 4096000 bytes, the result that marks a case answered by the
    // cluster fallback.
    DWORD sectorsPerCluster = 8, bytesPerSector = 512, freeClusters = 1000;
};

// What the library asked for.
struct Calls {
    std::vector<std::string> loaded, lookedUp;
    int freed = 0;
    std::vector<std::optional<std::string>> queried, clusterRoots;
    // Starts true so that cases in which the 64-bit query is never reached pass the check as well.
    bool outputsZeroed = true;
    HMODULE handle = nullptr;
};

// The replaced entries have fixed signatures with no room for context, so the running case and its
// record are reached through these two pointers.
const Platform *current;
Calls *calls;

// Keeps a null argument distinct from an empty string, a difference the root checks below depend
// on.
std::optional<std::string> Text(const char *text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

BOOL WINAPI ScriptedVersion(LPOSVERSIONINFOA info)
{
    // The size of OSVERSIONINFOA: five DWORDs (20 bytes) and a 128-byte text.
    EXPECT_EQ(info->dwOSVersionInfoSize, 148u);
    info->dwPlatformId = current->platformId;
    info->dwBuildNumber = current->build;
    // The fields are filled in even when the call reports failure, so in the "no version" case a
    // caller that ignored the result would see NT and wrongly pass the gate.
    return current->versionOk;
}

HMODULE WINAPI RecordedLoad(LPCSTR name)
{
    calls->loaded.push_back(name);
    if (!current->library)
        return nullptr;
    // Calls the system's function directly, not through the replaced table entry, and so takes a
    // real reference that RecordedFree gives back.
    calls->handle = LoadLibraryA(name);
    return calls->handle;
}

BOOL WINAPI ScriptedQuery(LPCSTR directory, PULARGE_INTEGER freeToCaller,
                          PULARGE_INTEGER totalBytes, PULARGE_INTEGER totalFreeBytes)
{
    calls->queried.push_back(Text(directory));
    // Noted before anything is written, since this shows whether the caller cleared all three
    // outputs first.
    calls->outputsZeroed = freeToCaller->QuadPart == 0 && totalBytes->QuadPart == 0 &&
                           totalFreeBytes->QuadPart == 0;
    if (!current->queryOk) {
        SetLastError(current->queryError);
        return FALSE;
    }
    // The three figures differ so that reading the wrong one shows: for 3 GiB free the caller's
    // share is 1.5 GiB and the total 6 GiB. With one byte free the caller's share is 0.
    freeToCaller->QuadPart = current->totalFree / 2;
    totalBytes->QuadPart = current->totalFree * 2;
    totalFreeBytes->QuadPart = current->totalFree;
    return TRUE;
}

FARPROC WINAPI ScriptedLookup(HMODULE module, LPCSTR name)
{
    EXPECT_EQ(module, calls->handle);
    calls->lookedUp.push_back(name);
    // The library receives ScriptedQuery as if it were the system's entry point, so the 64-bit
    // query is scripted without a table entry of its own.
    return current->entryPoint ? support::AsEntryPoint(ScriptedQuery) : nullptr;
}

BOOL WINAPI RecordedFree(HMODULE module)
{
    EXPECT_EQ(module, calls->handle);
    ++calls->freed;
    return FreeLibrary(module);
}

BOOL WINAPI ScriptedClusters(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                             LPDWORD freeClusters, LPDWORD totalClusters)
{
    calls->clusterRoots.push_back(Text(root));
    *sectorsPerCluster = current->sectorsPerCluster;
    *bytesPerSector = current->bytesPerSector;
    *freeClusters = current->freeClusters;
    *totalClusters = current->freeClusters * 2;
    // The figures above are already stored when the failure is reported, so a caller that ignored
    // the result would return 4096000 instead of the expected 0.
    if (!current->clusterOk)
        SetLastError(current->clusterError);
    return current->clusterOk;
}

// Every kernel entry of the free-space query scripted for one case.
class ScriptedFreeSpace {
public:
    // The members below replace the table entries before this body sets the pointers, so no entry
    // may be called during construction. Only addresses are kept: the platform and the record must
    // outlive the calls made through the script.
    ScriptedFreeSpace(const Platform &platform, Calls &record)
    {
        current = &platform;
        calls = &record;
    }

private:
    // Each member puts its own entry back when the object goes, so one case's script cannot leak
    // into the next.
    Replaced<decltype(systemCalls.GetVersionExA)> version{systemCalls.GetVersionExA, ScriptedVersion};
    Replaced<decltype(systemCalls.LoadLibraryA)> load{systemCalls.LoadLibraryA, RecordedLoad};
    Replaced<decltype(systemCalls.GetProcAddress)> lookup{systemCalls.GetProcAddress, ScriptedLookup};
    Replaced<decltype(systemCalls.FreeLibrary)> release{systemCalls.FreeLibrary, RecordedFree};
    Replaced<decltype(systemCalls.GetDiskFreeSpaceA)> clusters{systemCalls.GetDiskFreeSpaceA,
                                                               ScriptedClusters};
};

Platform Nt(std::uint64_t totalFree)
{
    Platform p;
    p.totalFree = totalFree;
    return p;
}

Platform Windows9x(DWORD build, std::uint64_t totalFree)
{
    Platform p;
    p.platformId = VER_PLATFORM_WIN32_WINDOWS;
    p.build = build;
    p.totalFree = totalFree;
    return p;
}

// Works on a copy, which lets a table row state its one deviation in place and leaves a shared
// base such as bothFail untouched.
template <class Change>
Platform With(Platform p, Change change)
{
    change(p);
    return p;
}

TEST(Win32FreeSpaceSteps, PrefersThe64BitFigureAndFallsBackToClusters)
{
    const std::optional<std::string> path = "C:\\dir\\file", root = "C:\\";
    struct Case {
        const char *what;
        Platform platform;
        unsigned int result;
        bool loads, asked64, askedClusters;
    } cases[] = {
        {"3 GiB", Nt(3 * kGiB), 3221225472u, true, true, false},
        {"a byte short of 4 GiB", Nt(4 * kGiB - 1), 0xFFFFFFFFu, true, true, false},
        {"4 GiB exactly", Nt(4 * kGiB), 0xFFFFFFFFu, true, true, false},
        {"1 TiB", Nt(1024 * kGiB), 0xFFFFFFFFu, true, true, false},
        {"the most 64 bits hold", Nt(UINT64_MAX), 0xFFFFFFFFu, true, true, false},
        {"one byte", Nt(1), 1, true, true, false},
        {"0 bytes free", Nt(0), 4096000, true, true, true},
        {"query fails", With(Nt(3 * kGiB), [](Platform &p) { p.queryOk = false; }), 4096000, true, true, true},
        {"no entry point", With(Nt(3 * kGiB), [](Platform &p) { p.entryPoint = false; }), 4096000, true, false, true},
        {"no library", With(Nt(3 * kGiB), [](Platform &p) { p.library = false; }), 4096000, true, false, true},
        {"no version", With(Nt(3 * kGiB), [](Platform &p) { p.versionOk = false; }), 4096000, false, false, true},
        {"9x build 1000", Windows9x(1000, 3 * kGiB), 4096000, false, false, true},
        {"9x build 1001", Windows9x(1001, 3 * kGiB), 3221225472u, true, true, false},
        {"9x build field 0x040003B6", Windows9x(0x040003B6, 3 * kGiB), 3221225472u, true, true, false},
        {"9x build 950", Windows9x(950, 3 * kGiB), 4096000, false, false, true},
        {"neither family", With(Nt(3 * kGiB), [](Platform &p) { p.platformId = 0; }), 4096000, false, false, true},
        {"clusters of 4 GiB", With(Nt(0), [](Platform &p) { p.sectorsPerCluster = 8; p.freeClusters = 1u << 20; }),
         0xFFFFFFFFu, true, true, true},
        {"clusters just below 4 GiB", With(Nt(0), [](Platform &p) { p.sectorsPerCluster = 1; p.freeClusters = 8388607; }),
         4294966784u, true, true, true},
        {"clusters beyond 64 bits", With(Nt(0), [](Platform &p) { p.sectorsPerCluster = 0xFFFFFFFF; p.bytesPerSector = 0xFFFFFFFF; p.freeClusters = 0xFFFFFFFF; }),
         0xFFFFFFFFu, true, true, true},
        {"huge clusters, none free", With(Nt(0), [](Platform &p) { p.sectorsPerCluster = 0xFFFFFFFF; p.bytesPerSector = 0xFFFFFFFF; p.freeClusters = 0; }),
         0, true, true, true},
        {"cluster query fails too", With(Nt(0), [](Platform &p) { p.clusterOk = false; }), 0, true, true, true},
    };
    for (const Case &c : cases) {
        Calls record;
        ScriptedFreeSpace scripted(c.platform, record);
        EXPECT_EQ(UtlGetDiskFreeSpace("C:\\dir\\file"), c.result) << c.what;
        const bool held = c.loads && c.platform.library;
        EXPECT_EQ(record.loaded, c.loads ? std::vector<std::string>{"KERNEL32.DLL"} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(record.lookedUp, held ? std::vector<std::string>{"GetDiskFreeSpaceExA"} : std::vector<std::string>{})
            << c.what << ": looked up on every call";
        EXPECT_EQ(record.freed, held ? 1 : 0) << c.what << ": the handle is freed";
        EXPECT_EQ(record.queried, c.asked64 ? std::vector<std::optional<std::string>>{path}
                                            : std::vector<std::optional<std::string>>{})
            << c.what << ": the 64-bit query takes the path itself";
        EXPECT_TRUE(record.outputsZeroed) << c.what;
        EXPECT_EQ(record.clusterRoots, c.askedClusters ? std::vector<std::optional<std::string>>{root}
                                                       : std::vector<std::optional<std::string>>{})
            << c.what << ": the cluster query takes the root";
    }
}

// The cluster query only asks about the root (and given the empty root it
// always fails): where the 64-bit query was asked about the path itself,
// the caller reads what that query left, its error or, after a figure of
// 0 bytes, the last error the caller had before.
TEST(Win32FreeSpaceSteps, AFailingClusterQueryLeavesTheLastErrorOfThe64BitQuery)
{
    // Differs from both scripted errors, so finding it afterwards shows that the caller's value
    // was kept.
    constexpr DWORD kCallersError = 12345;
    const Platform bothFail = With(Nt(3 * kGiB), [](Platform &p) {
        p.queryOk = false;
        p.clusterOk = false;
    });
    // Both queries leave different errors, which tells whose survives. With "0 bytes free"
    // ScriptedQuery sets none and the cluster query then sets ERROR_INVALID_NAME, so the expected
    // 12345 means the library put the earlier value back. Where the 64-bit query was never
    // reached, the cluster query's own error stays.
    struct Case {
        const char *what;
        const char *path;
        Platform platform;
        unsigned int result;
        DWORD lastError;
    } cases[] = {
        {"both fail", "C:\\dir\\file", bothFail, 0, ERROR_PATH_NOT_FOUND},
        {"both fail on the empty root", "dir\\file", bothFail, 0, ERROR_PATH_NOT_FOUND},
        {"0 bytes free, clusters fail", "dir",
         With(Nt(0), [](Platform &p) { p.clusterOk = false; }), 0, kCallersError},
        {"no entry point, clusters fail", "C:\\dir",
         With(bothFail, [](Platform &p) { p.entryPoint = false; }), 0, ERROR_INVALID_NAME},
        {"no library, clusters fail", "C:\\dir",
         With(bothFail, [](Platform &p) { p.library = false; }), 0, ERROR_INVALID_NAME},
        {"9x build 950, clusters fail", "C:\\dir",
         With(Windows9x(950, 0), [](Platform &p) { p.clusterOk = false; }), 0, ERROR_INVALID_NAME},
    };
    for (const Case &c : cases) {
        Calls record;
        ScriptedFreeSpace scripted(c.platform, record);
        // Set right before the call, after the script is in place, so that it is the value the
        // library finds on entry.
        SetLastError(kCallersError);
        EXPECT_EQ(UtlGetDiskFreeSpace(c.path), c.result) << c.what;
        EXPECT_EQ(GetLastError(), c.lastError) << c.what;
    }
}

// Nt(0) makes the 64-bit query report 0 bytes, which sends each path on to the cluster step. A
// null path is passed as NULL, a path without a root as the empty string, and "\\\\srv" ends with
// 0 and no cluster query.
TEST(Win32FreeSpaceSteps, TheClusterQueryTakesTheRootAsWritten)
{
    struct Case {
        const char *path;
        std::vector<std::optional<std::string>> roots;
        unsigned int result;
    } cases[] = {
        {"\\\\srv\\shr\\dir", {"\\\\srv\\shr\\"}, 4096000},
        {"C:dir", {""}, 4096000},  // no root of its own: the empty root, not NULL
        {"dir\\file", {""}, 4096000},
        {"\\\\srv", {}, 0},  // no root at all: nothing asked
        {nullptr, {std::nullopt}, 4096000},
    };
    for (const Case &c : cases) {
        Calls record;
        // Needs a name: the script keeps its address, and a temporary passed to the constructor
        // would be gone before the library is called.
        Platform platform = Nt(0);
        ScriptedFreeSpace scripted(platform, record);
        const char *shown = c.path ? c.path : "NULL";
        EXPECT_EQ(UtlGetDiskFreeSpace(c.path), c.result) << shown;
        EXPECT_EQ(record.clusterRoots, c.roots) << shown;
        EXPECT_EQ(record.queried, std::vector<std::optional<std::string>>{Text(c.path)})
            << shown << ": the 64-bit query gets the path, NULL included";
    }
}

std::vector<std::optional<std::string>> *volumeRoots;
DWORD reportedLength;
bool volumeInformationOk = true;

BOOL WINAPI ScriptedVolumeInformation(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize,
                                      LPDWORD serialNumber, LPDWORD maximumComponentLength,
                                      LPDWORD fileSystemFlags, LPSTR fileSystemName,
                                      DWORD fileSystemNameSize)
{
    volumeRoots->push_back(Text(root));
    EXPECT_EQ(volumeName, nullptr);
    EXPECT_EQ(volumeNameSize, 0u);
    EXPECT_EQ(serialNumber, nullptr);
    EXPECT_NE(fileSystemFlags, nullptr);
    EXPECT_NE(fileSystemName, nullptr);
    EXPECT_EQ(fileSystemNameSize, 260u);
    *maximumComponentLength = reportedLength;
    return volumeInformationOk;
}

// Unlike the cluster query above, which gets an empty string, this one must get NULL when the path
// has no root of its own: "X:a" and "\\a" both ask with NULL.
TEST(Win32VolumeSteps, AnEmptyRootAsksAboutTheCurrentDirectorysVolume)
{
    struct Case {
        const char *path;
        std::optional<std::string> root;
    } cases[] = {
        {"X:\\a", "X:\\"},
        {"\\\\srv\\shr\\a", "\\\\srv\\shr\\"},
        {"a", std::nullopt},
        {"X:a", std::nullopt},
        {"\\a", std::nullopt},
        {nullptr, std::nullopt},
    };
    Replaced<decltype(systemCalls.GetVolumeInformationA)> information{
        systemCalls.GetVolumeInformationA, ScriptedVolumeInformation};
    reportedLength = 255;
    for (const Case &c : cases) {
        std::vector<std::optional<std::string>> roots;
        volumeRoots = &roots;
        const char *shown = c.path ? c.path : "NULL";
        EXPECT_EQ(UtlLongFilenameSupported(c.path), 1) << shown;
        // One entry per path: the volume is queried exactly once, and with this root.
        EXPECT_EQ(roots, std::vector<std::optional<std::string>>{c.root}) << shown;
    }
}

// A component length of 12 (8.3 names) counts as long names only on the
// current directory's volume, which a path without a root of its own names;
// a volume that gives no answer has none.
TEST(Win32VolumeSteps, TwelveCountsOnlyOnTheCurrentDirectorysVolume)
{
    struct Case {
        const char *path;
        std::optional<DWORD> length;  // none: the query fails
        int result;
        std::vector<std::optional<std::string>> roots;
    } cases[] = {
        {"X:\\a", 255, 1, {"X:\\"}},
        {"X:\\a", 13, 1, {"X:\\"}},
        {"X:\\a", 12, 0, {"X:\\"}},
        {"\\\\srv\\shr\\a", 255, 1, {"\\\\srv\\shr\\"}},
        {"a", 12, 1, {std::nullopt}},
        {"a", 11, 0, {std::nullopt}},
        {"X:a", 12, 1, {std::nullopt}},
        {"X:/a", 12, 1, {std::nullopt}},
        {"\\a", 12, 1, {std::nullopt}},
        {nullptr, 12, 1, {std::nullopt}},
        {"X:\\a", std::nullopt, 0, {"X:\\"}},
        {"a", std::nullopt, 0, {std::nullopt}},
        {"\\\\srv", 255, 0, {}},  // no root at all: nothing asked
    };
    Replaced<decltype(systemCalls.GetVolumeInformationA)> information{
        systemCalls.GetVolumeInformationA, ScriptedVolumeInformation};
    for (const Case &c : cases) {
        std::vector<std::optional<std::string>> roots;
        volumeRoots = &roots;
        reportedLength = c.length.value_or(0);
        volumeInformationOk = c.length.has_value();
        const char *shown = c.path ? c.path : "NULL";
        EXPECT_EQ(UtlLongFilenameSupported(c.path), c.result)
            << shown << " with " << (c.length ? std::to_string(*c.length) : "no answer");
        EXPECT_EQ(roots, c.roots) << shown;
    }
    volumeInformationOk = true;
}

}  // namespace
