/*
 * Defines ioctl, copy_file_range and pwrite in the test program, so that calls bound to these
 * names come here before the system's own. An InjectedCopyFaults object arms one shared set of
 * faults for its lifetime; the wrappers use up its counts, tally in met what they did, and either
 * fail with an errno or forward the call, perhaps with a smaller count. Unarmed, they only
 * forward. The state is plain and global, so two objects must not overlap: the first one destroyed
 * disarms both.
 */
#ifndef _WIN32
#include "support/copy_faults.h"

#include <dlfcn.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace support {
namespace {

CopyFaults armed;
bool isArmed = false;
FaultsMet met;

template <class Function>
Function Next(const char *name)
{
    // RTLD_NEXT looks past this definition to the next one in search order; a plain call by name
    // would come back here.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// One interruption of the count if any is left.
bool Interrupt(int &left)
{
    // With left at 2, two calls fail with EINTR and the third goes on.
    if (left == 0)
        return false;
    --left;
    ++met.interrupted;
    errno = EINTR;
    return true;
}

std::size_t Cut(std::size_t count, std::size_t most)
{
    // A most of 0 sets no limit; with 4, a count of 10 becomes 4, while a count of 4 passes
    // untallied.
    if (most == 0 || count <= most)
        return count;
    ++met.shortened;
    return most;
}

}  // namespace

InjectedCopyFaults::InjectedCopyFaults(const CopyFaults &faults)
{
    armed = faults;
    met = FaultsMet{};
    isArmed = true;
}

InjectedCopyFaults::~InjectedCopyFaults()
{
    isArmed = false;
}

FaultsMet InjectedCopyFaults::Met() const
{
    return met;
}

}  // namespace support

using support::armed;
using support::isArmed;
using support::met;

extern "C" int ioctl(int descriptor, unsigned long request, ...) noexcept
{
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    if (isArmed && request == FICLONE && armed.midway != nullptr) {
        void (*act)(void *) = armed.midway;
        // Cleared before the act runs, so that it happens once even if the act itself asks for a
        // clone.
        armed.midway = nullptr;
        ++met.actedMidway;
        act(armed.context);
    }
    if (isArmed && armed.refuseClone && request == FICLONE) {
        ++met.refusedClones;
        errno = EOPNOTSUPP;
        return -1;
    }
    static auto next = support::Next<int (*)(int, unsigned long, ...)>("ioctl");
    return next(descriptor, request, argument);
}

extern "C" ssize_t copy_file_range(int from, off64_t *fromOffset, int to, off64_t *toOffset,
                                   size_t count, unsigned int flags)
{
    if (isArmed && armed.kernelCopyError != 0) {
        ++met.failedKernelCopies;
        errno = armed.kernelCopyError;
        return -1;
    }
    if (isArmed && support::Interrupt(armed.kernelCopyInterrupts))
        return -1;
    if (isArmed)
        count = support::Cut(count, armed.kernelCopyMost);
    static auto next = support::Next<ssize_t (*)(int, off64_t *, int, off64_t *, size_t,
                                                 unsigned int)>("copy_file_range");
    return next(from, fromOffset, to, toOffset, count, flags);
}

extern "C" ssize_t pwrite(int descriptor, const void *bytes, size_t count, off_t at)
{
    if (isArmed && support::Interrupt(armed.writeInterrupts))
        return -1;
    if (isArmed)
        count = support::Cut(count, armed.writeMost);
    // A 32-bit build with 64-bit file offsets defines and calls pwrite64
    // under this name (the header renames it): the next one has that name.
    constexpr const char *kName = sizeof(off_t) > sizeof(long) ? "pwrite64" : "pwrite";
    static auto next = support::Next<ssize_t (*)(int, const void *, size_t, off_t)>(kName);
    return next(descriptor, bytes, count, at);
}
#endif
