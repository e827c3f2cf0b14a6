// The Windows file reader inside UtlFileCRC, one runtime entry replaced at
// a time, on a real file that msvcrt.dll opens: a read error after the
// first block and a failing close each make the checksum fail, with the
// descriptor closed once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvex.h"
#include "support/temp_dir.h"
#include "win32/replaced_entry.h"

namespace {

using platform::win32::systemCalls;
using support::Replaced;

int readsBeforeError;
std::vector<int> closed;

int __cdecl ReadFailingLater(int descriptor, void *buffer, unsigned int count)
{
    if (readsBeforeError-- == 0)
        return -1;
    return _read(descriptor, buffer, count);
}

int __cdecl CloseFailing(int descriptor)
{
    closed.push_back(descriptor);
    _close(descriptor);
    return -1;
}

int __cdecl CloseRecorded(int descriptor)
{
    closed.push_back(descriptor);
    return _close(descriptor);
}

TEST(Win32FileSteps, ReadAndCloseFailuresFailTheChecksum)
{
    support::TempDir temp;
    const std::string path = temp / "file";
    ASSERT_TRUE(support::WriteFile(path, std::string(3 * 65536 + 10, 'x')));
    struct Case {
        const char *what;
        int readsBeforeError;  // -1: none fails
        bool closeFails;
        int result;
    } cases[] = {
        {"nothing fails", -1, false, 1},
        {"read error after the first block", 1, false, 0},
        {"read error at once", 0, false, 0},
        {"close fails", -1, true, 0},
    };
    for (const Case &c : cases) {
        readsBeforeError = c.readsBeforeError;
        closed.clear();
        Replaced<decltype(systemCalls._read)> read{systemCalls._read, ReadFailingLater};
        Replaced<decltype(systemCalls._close)> close{systemCalls._close,
                                                     c.closeFails ? CloseFailing : CloseRecorded};
        unsigned short checksum = 0;
        EXPECT_EQ(UtlFileCRC(path.c_str(), &checksum), c.result) << c.what;
        EXPECT_EQ(closed.size(), 1u) << c.what << ": closed once";
    }
}

}  // namespace
