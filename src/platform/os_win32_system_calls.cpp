// The runtime routines are bound by their plain names, the ones every
// msvcrt.dll since Windows 95 exports, not the 64-bit time variants that
// the MinGW headers would pick.
#include "os_win32_system_calls.h"

#include <direct.h>
#include <io.h>

extern "C" __declspec(dllimport) int __cdecl RuntimeStat(const char *,
                                                         platform::win32::RuntimeStatRecord *)
    __asm__("_stat");
extern "C" __declspec(dllimport) platform::win32::RuntimeTm *__cdecl RuntimeLocaltime(
    const platform::win32::RuntimeTime *) __asm__("localtime");

namespace platform::win32 {
namespace {

// The bindings by name above have no import stub of that name to point to.
int __cdecl Stat(const char *path, RuntimeStatRecord *status)
{
    return RuntimeStat(path, status);
}

RuntimeTm *__cdecl Localtime(const RuntimeTime *time)
{
    return RuntimeLocaltime(time);
}

}  // namespace

// Addresses of the import stubs: constant, so the table needs no code to
// fill it when the library loads.
constinit SystemCalls systemCalls = {
    &::IsDBCSLeadByte,
    &::_access,
    &Stat,
    &::_mkdir,
    &::_getdcwd,
    &::_open,
    &::_read,
    &::_close,
    &::CopyFileA,
    &::GetVolumeInformationA,
    &::GetVersionExA,
    &::LoadLibraryA,
    &::GetProcAddress,
    &::FreeLibrary,
    &::GetDiskFreeSpaceA,
    &::GetLocaleInfoA,
    &::GetLastError,
    &::SetLastError,
    &Localtime,
};

}  // namespace platform::win32
