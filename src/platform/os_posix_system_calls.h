// Every call of the Linux build into the kernel and the C library, one entry
// each. The services call through this table, never directly, so that a
// test can replace one entry (a kernel without unnamed files, a short
// write, an interrupted transfer, a failing close) and watch the service
// take the very steps it takes on a real system, with the real system
// answering everything else. The calls that take a variable argument list
// have entries with the one argument the layer passes.
#pragma once

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>

namespace platform::posix {

struct SystemCalls {
    // Files by name.
    int (*open)(const char *path, int flags, mode_t mode);
    int (*access)(const char *path, int mode);
    int (*stat)(const char *path, struct stat *status);
    int (*mkdir)(const char *path, mode_t mode);
    char *(*getcwd)(char *buffer, std::size_t size);
    int (*statvfs)(const char *path, struct statvfs *facts);

    // Open files.
    ssize_t (*read)(int descriptor, void *buffer, std::size_t count);
    ssize_t (*write)(int descriptor, const void *bytes, std::size_t count);
    ssize_t (*pread)(int descriptor, void *buffer, std::size_t count, off_t at);
    ssize_t (*pwrite)(int descriptor, const void *bytes, std::size_t count, off_t at);
    int (*close)(int descriptor);
    int (*fstat)(int descriptor, struct stat *status);
    int (*fcntl)(int descriptor, int command, int argument);
    int (*ioctl)(int descriptor, unsigned long request, void *argument);
    int (*posix_fadvise)(int descriptor, off_t at, off_t length, int advice);
    off_t (*lseek)(int descriptor, off_t at, int whence);
    int (*ftruncate)(int descriptor, off_t length);
    ssize_t (*copy_file_range)(int from, off_t *fromAt, int to, off_t *toAt, std::size_t count,
                               unsigned int flags);
    int (*fchmod)(int descriptor, mode_t mode);
    int (*fchown)(int descriptor, uid_t owner, gid_t group);
    int (*futimens)(int descriptor, const struct timespec times[2]);
    ssize_t (*flistxattr)(int descriptor, char *names, std::size_t size);

    // Names relative to an open directory.
    int (*openat)(int directory, const char *name, int flags, mode_t mode);
    int (*fstatat)(int directory, const char *name, struct stat *status, int flags);
    int (*statx)(int directory, const char *name, int flags, unsigned int mask,
                 struct statx *status);
    ssize_t (*readlinkat)(int directory, const char *name, char *text, std::size_t size);
    int (*linkat)(int fromDirectory, const char *from, int toDirectory, const char *to,
                  int flags);
    int (*renameat2)(int fromDirectory, const char *from, int toDirectory, const char *to,
                     unsigned int flags);
    int (*unlinkat)(int directory, const char *name, int flags);

    // The process, the clock and the locale.
    pid_t (*getpid)();
    int (*clock_gettime)(clockid_t clock, struct timespec *now);
    struct tm *(*localtime_r)(const time_t *time, struct tm *local);
    locale_t (*newlocale)(int categories, const char *name, locale_t base);
    char *(*nl_langinfo_l)(nl_item item, locale_t locale);
    void (*freelocale)(locale_t locale);
    unsigned long (*getauxval)(unsigned long type);
};

// The system's own entry points, unless a test has replaced one.
extern SystemCalls systemCalls;

}  // namespace platform::posix
