#include "os_posix_system_calls.h"

#include <sys/auxv.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace platform::posix {
namespace {

// The calls that take a variable argument list, with the one argument the
// layer passes them.
int Open(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

int Openat(int directory, const char *name, int flags, mode_t mode)
{
    return ::openat(directory, name, flags, mode);
}

int Fcntl(int descriptor, int command, int argument)
{
    return ::fcntl(descriptor, command, argument);
}

int Ioctl(int descriptor, unsigned long request, void *argument)
{
    return ::ioctl(descriptor, request, argument);
}

}  // namespace

// Addresses only: constant, so the table needs no code to fill it when the
// library loads.
constinit SystemCalls systemCalls = {
    &Open,
    &::access,
    &::stat,
    &::mkdir,
    &::getcwd,
    &::statvfs,
    &::read,
    &::write,
    &::pread,
    &::pwrite,
    &::close,
    &::fstat,
    &Fcntl,
    &Ioctl,
    &::posix_fadvise,
    &::lseek,
    &::ftruncate,
    &::copy_file_range,
    &::fchmod,
    &::fchown,
    &::futimens,
    &::flistxattr,
    &Openat,
    &::fstatat,
    &::statx,
    &::readlinkat,
    &::linkat,
    &::renameat2,
    &::unlinkat,
    &::getpid,
    &::clock_gettime,
    &::localtime_r,
    &::newlocale,
    &::nl_langinfo_l,
    &::freelocale,
    &::getauxval,
};

}  // namespace platform::posix
