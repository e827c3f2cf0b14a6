// Faults that the data transfers of the Linux copy meet in this process,
// for the cases that a real file system gives only now and then: a transfer
// that moves fewer bytes than asked, one that a signal interrupts before it
// moves any; a change of mode that fails; and a point in the middle of a
// copy where a test acts. While the faults are armed, the table's ioctl,
// copy_file_range, pwrite and fchmod bend the calls as armed and pass the
// rest to the kernel.
#pragma once

#include <cstddef>

#include "posix/replaced_entry.h"

namespace support {

struct CopyFaults {
    bool refuseClone = false;       // FICLONE fails with EOPNOTSUPP
    bool clone = false;             // FICLONE succeeds, as where files share blocks
    int kernelCopyError = 0;        // every copy_file_range fails with it
    int kernelCopyInterrupts = 0;   // so many copy_file_range calls fail with EINTR first
    std::size_t kernelCopyMost = 0; // copy_file_range moves at most so many bytes (0: as asked)
    int writeInterrupts = 0;        // so many pwrite calls fail with EINTR first
    std::size_t writeMost = 0;      // pwrite writes at most so many bytes (0: as asked)
    int writeError = 0;             // every pwrite fails with it
    int modeChangeError = 0;        // fchmod fails with it...
    int modeChangesLeft = 0;        // ...once so many calls went to the kernel
    // Called once, with `context`, when the copy starts on its data (at the
    // clone it tries first): the destination is resolved and opened by
    // then, so what it does lands in the middle of the copy.
    void (*midway)(void *context) = nullptr;
    void *context = nullptr;
};

// What the armed faults did: the calls they failed or cut short.
struct FaultsMet {
    int refusedClones = 0;
    int clones = 0;
    int transfers = 0;  // copy_file_range and pwrite calls, failed or not
    int failedKernelCopies = 0;
    int interrupted = 0;
    int shortened = 0;
    int actedMidway = 0;
    int modeChanges = 0;  // fchmod calls, failed or not
};

// Arms the faults for the life of the object; one at a time.
class InjectedCopyFaults {
public:
    explicit InjectedCopyFaults(const CopyFaults &faults);
    ~InjectedCopyFaults();
    InjectedCopyFaults(const InjectedCopyFaults &) = delete;
    InjectedCopyFaults &operator=(const InjectedCopyFaults &) = delete;
    FaultsMet Met() const;

private:
    using SystemCalls = platform::posix::SystemCalls;
    Replaced<decltype(SystemCalls::ioctl)> ioctl_;
    Replaced<decltype(SystemCalls::copy_file_range)> copyFileRange_;
    Replaced<decltype(SystemCalls::pwrite)> pwrite_;
    Replaced<decltype(SystemCalls::fchmod)> fchmod_;
};

}  // namespace support
