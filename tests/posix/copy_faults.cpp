#include "posix/copy_faults.h"

#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace support {
namespace {

using platform::posix::systemCalls;

CopyFaults armed;
FaultsMet met;

// One interruption of the count if any is left.
bool Interrupt(int &left)
{
    if (left == 0)
        return false;
    --left;
    ++met.interrupted;
    errno = EINTR;
    return true;
}

std::size_t Cut(std::size_t count, std::size_t most)
{
    // With a limit of 99999, a request for 300000 goes on as 99999 and is counted; one for 3
    // passes unchanged.
    if (most == 0 || count <= most)
        return count;
    ++met.shortened;
    return most;
}

// The clone of a file system that shares blocks, made here by the kernel's
// copy of the whole file, which the table does not see.
int Clone(int to, int from)
{
    struct stat status;
    if (fstat(from, &status) != 0 || ftruncate(to, 0) != 0)
        return -1;
    for (off_t in = 0, out = 0; in < status.st_size;)
        if (kernel.copy_file_range(from, &in, to, &out, static_cast<std::size_t>(status.st_size - in), 0) <= 0)
            return -1;
    ++met.clones;
    return 0;
}

int Ioctl(int descriptor, unsigned long request, void *argument)
{
    if (request == FICLONE && armed.midway != nullptr) {
        void (*act)(void *) = armed.midway;
        // Disarmed before the call, so a clone attempted from within the callback cannot run it
        // again.
        armed.midway = nullptr;
        ++met.actedMidway;
        act(armed.context);
    }
    if (armed.refuseClone && request == FICLONE) {
        ++met.refusedClones;
        errno = EOPNOTSUPP;
        return -1;
    }
    // FICLONE carries the source descriptor itself in the pointer argument.
    if (armed.clone && request == FICLONE)
        return Clone(descriptor, static_cast<int>(reinterpret_cast<std::intptr_t>(argument)));
    return kernel.ioctl(descriptor, request, argument);
}

ssize_t CopyFileRange(int from, off_t *fromAt, int to, off_t *toAt, std::size_t count,
                      unsigned int flags)
{
    ++met.transfers;
    // A standing error wins over interruptions, which then stay unspent.
    if (armed.kernelCopyError != 0) {
        ++met.failedKernelCopies;
        errno = armed.kernelCopyError;
        return -1;
    }
    if (Interrupt(armed.kernelCopyInterrupts))
        return -1;
    return kernel.copy_file_range(from, fromAt, to, toAt, Cut(count, armed.kernelCopyMost),
                                  flags);
}

ssize_t Pwrite(int descriptor, const void *bytes, std::size_t count, off_t at)
{
    ++met.transfers;
    if (armed.writeError != 0) {
        errno = armed.writeError;
        return -1;
    }
    if (Interrupt(armed.writeInterrupts))
        return -1;
    return kernel.pwrite(descriptor, bytes, Cut(count, armed.writeMost), at);
}

int Fchmod(int descriptor, mode_t mode)
{
    ++met.modeChanges;
    // The count drops only while an error is armed: from 1, the first call passes and the second
    // and later ones fail.
    if (armed.modeChangeError != 0 && armed.modeChangesLeft-- <= 0) {
        errno = armed.modeChangeError;
        return -1;
    }
    return kernel.fchmod(descriptor, mode);
}

}  // namespace

InjectedCopyFaults::InjectedCopyFaults(const CopyFaults &faults)
    : ioctl_(systemCalls.ioctl, Ioctl),
      copyFileRange_(systemCalls.copy_file_range, CopyFileRange),
      pwrite_(systemCalls.pwrite, Pwrite),
      fchmod_(systemCalls.fchmod, Fchmod)
{
    armed = faults;
    met = FaultsMet{};
}

InjectedCopyFaults::~InjectedCopyFaults() = default;

FaultsMet InjectedCopyFaults::Met() const
{
    return met;
}

}  // namespace support
