/*
 * Answers yes-or-no path and drive questions through the replaceable systemCalls table, reducing
 * each failure to false.
 */
#include "os.h"
#include "os_win32_system_calls.h"

namespace platform {

using win32::systemCalls;

bool EntryExists(const char *path)
{
    // Mode 0 tests existence alone, so directories count too.
    return systemCalls._access(path, 0) == 0;
}

bool IsDirectory(const char *path)
{
    win32::RuntimeStatRecord status;
    return systemCalls._stat(path, &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
}

bool MakeDirectory(const char *path)
{
    return systemCalls._mkdir(path) == 0;
}

bool DriveHasCurrentDirectory(int drive)
{
    char directory[MAX_PATH + 1];
    // A directory too long for MAX_PATH, terminator included, also gives false.
    return systemCalls._getdcwd(drive, directory, MAX_PATH) != nullptr;
}

}  // namespace platform
