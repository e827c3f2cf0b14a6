// The volume queries where the platform answers what no machine produces on
// demand: exactly 4 GiB free, a missing or failing 64-bit query, 0 bytes
// free, a component length of exactly 12, 9x build numbers around 1000.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fake/fake_os.h"
#include "morvex.h"

namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
int kernelLibrary;

// The platform's answers for one case.
struct Platform {
    bool versionOk = true;
    unsigned int platformId = 2, build = 2195;
    bool library = true, entryPoint = true;
    bool queryOk = true;
    std::uint64_t totalFree = 0;
    bool clusterOk = true;
    unsigned int sectorsPerCluster = 8, bytesPerSector = 512, freeClusters = 1000;
};

// What the library asked for.
struct Calls {
    std::vector<std::string> loaded, lookedUp;
    int freed = 0;
    std::vector<std::optional<std::string>> queried, clusterRoots;
    bool outputsZeroed = true;
};

const Platform *current;
Calls *calls;

std::optional<std::string> Text(const char *text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

int UTL_CALL ScriptedQuery(const char *directory, std::uint64_t *freeToCaller,
                           std::uint64_t *totalBytes, std::uint64_t *totalFreeBytes)
{
    calls->queried.push_back(Text(directory));
    calls->outputsZeroed = *freeToCaller == 0 && *totalBytes == 0 && *totalFreeBytes == 0;
    if (!current->queryOk)
        return 0;
    *freeToCaller = current->totalFree / 2;
    *totalBytes = current->totalFree * 2;
    *totalFreeBytes = current->totalFree;
    return 1;
}

void Install(const Platform &platform, Calls &record)
{
    current = &platform;
    calls = &record;
    fake::Reset();
    fake::os.GetVersionExA = [](platform::VersionInfo *info) {
        EXPECT_EQ(info->dwOSVersionInfoSize, 148u);
        info->dwPlatformId = current->platformId;
        info->dwBuildNumber = current->build;
        return current->versionOk ? 1 : 0;
    };
    fake::os.LoadLibraryA = [](const char *name) -> void * {
        calls->loaded.push_back(name);
        return current->library ? &kernelLibrary : nullptr;
    };
    fake::os.GetProcAddress = [](void *module, const char *name) -> void * {
        EXPECT_EQ(module, &kernelLibrary);
        calls->lookedUp.push_back(name);
        return current->entryPoint ? reinterpret_cast<void *>(ScriptedQuery) : nullptr;
    };
    fake::os.FreeLibrary = [](void *module) {
        EXPECT_EQ(module, &kernelLibrary);
        ++calls->freed;
        return 1;
    };
    fake::os.GetDiskFreeSpaceA = [](const char *root, unsigned int *sectorsPerCluster,
                                    unsigned int *bytesPerSector, unsigned int *freeClusters,
                                    unsigned int *totalClusters) {
        calls->clusterRoots.push_back(Text(root));
        *sectorsPerCluster = current->sectorsPerCluster;
        *bytesPerSector = current->bytesPerSector;
        *freeClusters = current->freeClusters;
        *totalClusters = current->freeClusters * 2;
        return current->clusterOk ? 1 : 0;
    };
}

Platform Nt(std::uint64_t totalFree)
{
    Platform p;
    p.totalFree = totalFree;
    return p;
}

Platform Windows9x(unsigned int build, std::uint64_t totalFree)
{
    Platform p;
    p.platformId = 1;
    p.build = build;
    p.totalFree = totalFree;
    return p;
}

template <class Change>
Platform With(Platform p, Change change)
{
    change(p);
    return p;
}

TEST(DiskFreeSpaceFake, PrefersThe64BitFigureAndFallsBackToClusters)
{
    const std::optional<std::string> path = "C:\\dir\\file", root = "C:\\";
    struct Case {
        const char *what;
        Platform platform;
        unsigned int result;
        bool loads, asked64, askedClusters;
    } cases[] = {
        {"3 GiB", Nt(3 * kGiB), 3221225472u, true, true, false},
        {"4 GiB exactly", Nt(4 * kGiB), 0xFFFFFFFFu, true, true, false},
        {"1 TiB", Nt(1024 * kGiB), 0xFFFFFFFFu, true, true, false},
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
        {"clusters of 8 TiB", With(Nt(0), [](Platform &p) { p.sectorsPerCluster = 0xFFFFFFFF; p.bytesPerSector = 0xFFFFFFFF; p.freeClusters = 2; }),
         0xFFFFFFFFu, true, true, true},
        {"huge clusters, none free", With(Nt(0), [](Platform &p) { p.sectorsPerCluster = 0xFFFFFFFF; p.bytesPerSector = 0xFFFFFFFF; p.freeClusters = 0; }),
         0, true, true, true},
        {"cluster query fails too", With(Nt(0), [](Platform &p) { p.clusterOk = false; }), 0, true, true, true},
    };
    for (const Case &c : cases) {
        Calls record;
        Install(c.platform, record);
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

TEST(DiskFreeSpaceFake, TheClusterQueryTakesTheRootAsWritten)
{
    struct Case {
        const char *path;
        std::vector<std::optional<std::string>> roots;
        unsigned int result;
    } cases[] = {
        {"\\\\srv\\shr\\dir", {"\\\\srv\\shr\\"}, 4096000},
        {"C:dir", {""}, 4096000},   // no root of its own: the empty root, not NULL
        {"dir\\file", {""}, 4096000},
        {"\\\\srv", {}, 0},         // no root at all: nothing asked
        {nullptr, {std::nullopt}, 4096000},
    };
    for (const Case &c : cases) {
        Calls record;
        Platform platform = Nt(0);
        Install(platform, record);
        EXPECT_EQ(UtlGetDiskFreeSpace(c.path), c.result) << (c.path ? c.path : "NULL");
        EXPECT_EQ(record.clusterRoots, c.roots) << (c.path ? c.path : "NULL");
        EXPECT_EQ(record.queried.size(), 1u);
        EXPECT_EQ(record.queried[0], Text(c.path)) << "the 64-bit query gets the path, NULL included";
    }
}

TEST(LongFilenameFake, TwelveCountsOnlyOnTheCurrentDirectorysVolume)
{
    struct Case {
        const char *path;
        bool ok;
        unsigned int length;
        int result;
        std::vector<std::optional<std::string>> roots;
    } cases[] = {
        {"X:\\a", true, 255, 1, {"X:\\"}},
        {"X:\\a", true, 13, 1, {"X:\\"}},
        {"X:\\a", true, 12, 0, {"X:\\"}},
        {"\\\\srv\\shr\\a", true, 255, 1, {"\\\\srv\\shr\\"}},
        {"a", true, 12, 1, {std::nullopt}},
        {"a", true, 11, 0, {std::nullopt}},
        {"X:a", true, 12, 1, {std::nullopt}},
        {"X:/a", true, 12, 1, {std::nullopt}},
        {nullptr, true, 12, 1, {std::nullopt}},
        {"X:\\a", false, 255, 0, {"X:\\"}},
        {"a", false, 255, 0, {std::nullopt}},
        {"\\\\srv", true, 255, 0, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::optional<std::string>> roots;
        fake::Reset();
        fake::os.GetVolumeInformationA = [&](const char *root, unsigned int *length) {
            roots.push_back(Text(root));
            *length = c.length;
            return c.ok ? 1 : 0;
        };
        const char *shown = c.path ? c.path : "NULL";
        EXPECT_EQ(UtlLongFilenameSupported(c.path), c.result) << shown << " with " << c.length;
        EXPECT_EQ(roots, c.roots) << shown;
    }
}

}  // namespace
