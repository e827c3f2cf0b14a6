// Failing calls of the file exports, 10,000 of each, on the real system:
// afterwards the process holds as many open descriptors (Linux) or kernel
// handles (Windows, where the system can count them) as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

#include "morvex.h"
#include "support/temp_dir.h"

namespace {

constexpr int kCalls = 10000;

#ifdef _WIN32
// The value of a new handle: the handle table gives out its lowest free
// slot, so a handle left open moves it on.
long NextHandleSlot()
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const long slot = static_cast<long>(reinterpret_cast<std::uintptr_t>(event));
    CloseHandle(event);
    return slot;
}
#endif

// A figure that grows with every handle or descriptor the process holds;
// -1 where the system gives none.
long OpenHandles()
{
#ifdef _WIN32
    // Not in every kernel32 that the library runs on, so looked up by name;
    // where it is missing or counts nothing (Wine's), the next handle slot
    // stands in.
    using Count = BOOL(WINAPI *)(HANDLE, PDWORD);
    const auto count = reinterpret_cast<Count>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetProcessHandleCount")));
    DWORD handles = 0;
    if (count == nullptr || !count(GetCurrentProcess(), &handles) || handles == 0)
        return NextHandleSlot();
    return static_cast<long>(handles);
#else
    DIR *fds = opendir("/proc/self/fd");
    if (fds == nullptr)
        return -1;
    long n = 0;
    while (readdir(fds) != nullptr)
        ++n;
    closedir(fds);
    return n;
#endif
}

struct FailingCall {
    const char *what;
    std::function<int(const support::TempDir &)> call;  // returns the export's result
};

const FailingCall kFailingCalls[] = {
    {"UtlFileCRC on a missing file",
     [](const support::TempDir &dir) {
         unsigned short checksum = 0;
         return UtlFileCRC((dir / "missing.bin").c_str(), &checksum);
     }},
    {"UtlFileCRC on a directory",
     [](const support::TempDir &dir) {
         unsigned short checksum = 0;
         return UtlFileCRC(dir.path().c_str(), &checksum);
     }},
    {"UtlDriveExists on a share that is not there",
     [](const support::TempDir &) { return UtlDriveExists("\\\\nosuchserver\\noshare\\x"); }},
    {"UtlDirectoryExists on a missing directory",
     [](const support::TempDir &dir) { return UtlDirectoryExists((dir / "missing").c_str()); }},
    {"UtlDirectoryExists on a file",
     [](const support::TempDir &dir) { return UtlDirectoryExists((dir / "file.txt").c_str()); }},
    {"UtlDirectoryCreate through a file",
     [](const support::TempDir &dir) { return UtlDirectoryCreate((dir / "file.txt\\sub\\deeper").c_str()); }},
    {"UtlFileCopy from a missing file",
     [](const support::TempDir &dir) {
         return UtlFileCopy((dir / "missing.txt").c_str(), (dir / "copy.txt").c_str());
     }},
    // The source opens; the copy fails at the destination.
    {"UtlFileCopy into a missing directory",
     [](const support::TempDir &dir) {
         return UtlFileCopy((dir / "file.txt").c_str(), (dir / "missing\\copy.txt").c_str());
     }},
    {"UtlFileCopy onto itself",
     [](const support::TempDir &dir) { return UtlFileCopy((dir / "file.txt").c_str(), (dir / "file.txt").c_str()); }},
    // The kernel library is loaded and freed on each call.
    {"UtlGetDiskFreeSpace on a missing path without a root",
     [](const support::TempDir &) { return static_cast<int>(UtlGetDiskFreeSpace("\\\\srv")); }},
    {"UtlLongFilenameSupported on a drive that is not there",
     [](const support::TempDir &) { return UtlLongFilenameSupported("0:\\missing"); }},
#ifndef _WIN32
    // Opens, and its first read fails: address 0 is never mapped.
    {"UtlFileCRC on a file whose reads fail",
     [](const support::TempDir &) {
         unsigned short checksum = 0;
         return UtlFileCRC("/proc/self/mem", &checksum);
     }},
#endif
};

TEST(HandleLeaks, FailingFileCallsLeaveNothingOpen)
{
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "file.txt", "some bytes\n"));
    // The count must see one more open file, or it proves nothing.
    const long unopened = OpenHandles();
    std::FILE *probe = std::fopen((dir / "file.txt").c_str(), "rb");
    ASSERT_NE(probe, nullptr);
    const long opened = OpenHandles();
    std::fclose(probe);
    if (unopened < 0 || opened <= unopened)
        GTEST_SKIP() << "the system does not count this process's handles";
    for (const FailingCall &c : kFailingCalls) {
        ASSERT_EQ(c.call(dir), 0) << c.what << ": the call was meant to fail";
        const long before = OpenHandles();
        for (int i = 0; i < kCalls; ++i)
            c.call(dir);
        EXPECT_EQ(OpenHandles(), before) << c.what << ", " << kCalls << " times";
    }
}

}  // namespace
