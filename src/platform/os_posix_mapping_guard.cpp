// The SIGBUS guard of the mapped reads. The handler finds its ranges in a
// small fixed table without locks, since a fault may hit any thread at any
// moment, and every entry says by its own sequence number whether the range
// read from it was whole.
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "posix_mapping_guard.h"

namespace {

constexpr int kWatches = 64;

struct Watch {
    std::atomic<bool> taken;
    // Odd while the range is watched. A handler that finds the same odd
    // number before and after it read the range has read one whole range.
    std::atomic<std::uint32_t> sequence;
    std::atomic<std::uintptr_t> begin;
    std::atomic<std::uintptr_t> end;
    std::atomic<bool> hit;
};

constinit Watch watches[kWatches]{};

enum GuardState { kNotInstalled, kInstalling, kInstalled, kRefused };

constinit std::atomic<int> state{kNotInstalled};
// Written before the guard is installed, read only by the guard.
constinit struct sigaction before{};
constinit std::uintptr_t pageSize = 0;

void OnBusError(int number, siginfo_t *info, void *context);

// Maps zero pages over the rest of the watched range that holds address
// and marks it; false when no watch holds it.
bool TakeOver(std::uintptr_t address)
{
    for (Watch &watch : watches) {
        std::uint32_t seen = watch.sequence.load();
        if (seen % 2 == 0)
            continue;
        std::uintptr_t begin = watch.begin.load(), end = watch.end.load();
        if (watch.sequence.load() != seen || address < begin || address >= end)
            continue;
        std::uintptr_t page = address & ~(pageSize - 1);
        void *zeros = mmap(reinterpret_cast<void *>(page), end - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED)
            return false;
        watch.hit.store(true);
        return true;
    }
    return false;
}

void RestoreDefaultAction()
{
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
}

// What the program would have got without the guard: its own handler,
// under the mask it asked for, or the system's action.
void PassOn(int number, siginfo_t *info, void *context)
{
    const bool fault = info->si_code > 0;
    if ((before.sa_flags & SA_SIGINFO) == 0 &&
        (before.sa_handler == SIG_DFL || before.sa_handler == SIG_IGN)) {
        if (!fault && before.sa_handler == SIG_IGN)
            return;
        // The system takes the default action on a fault even where the
        // signal is ignored. Back from here, the faulting instruction runs
        // again and meets it; a signal sent is sent again.
        RestoreDefaultAction();
        if (!fault)
            raise(SIGBUS);
        return;
    }
    sigset_t mask = before.sa_mask;
    if ((before.sa_flags & SA_NODEFER) == 0)
        sigaddset(&mask, SIGBUS);
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    if ((before.sa_flags & SA_RESETHAND) != 0)
        RestoreDefaultAction();
    if ((before.sa_flags & SA_SIGINFO) != 0)
        before.sa_sigaction(number, info, context);
    else
        before.sa_handler(number);
}

void OnBusError(int number, siginfo_t *info, void *context)
{
    if (info->si_code > 0 && TakeOver(reinterpret_cast<std::uintptr_t>(info->si_addr)))
        return;
    PassOn(number, info, context);
}

bool Install()
{
    if (sigaction(SIGBUS, nullptr, &before) != 0)
        return false;
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction guard{};
    guard.sa_sigaction = OnBusError;
    sigemptyset(&guard.sa_mask);
    // Unmasked, so that the handler passed on to masks what it asked for
    // itself; on the alternate stack where that handler wanted one.
    guard.sa_flags = SA_SIGINFO | SA_NODEFER | SA_RESTART | (before.sa_flags & SA_ONSTACK);
    return sigaction(SIGBUS, &guard, nullptr) == 0;
}

}  // namespace

namespace platform {

bool MappingGuardInForce()
{
    int now = state.load();
    if (now == kNotInstalled) {
        if (!state.compare_exchange_strong(now, kInstalling))
            return false;
        now = Install() ? kInstalled : kRefused;
        state.store(now);
    }
    if (now != kInstalled)
        return false;
    struct sigaction current;
    return sigaction(SIGBUS, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
           current.sa_sigaction == OnBusError;
}

int WatchMapping(const void *begin, std::size_t length)
{
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    for (int number = 0; number < kWatches; ++number) {
        Watch &watch = watches[number];
        bool taken = false;
        if (!watch.taken.compare_exchange_strong(taken, true))
            continue;
        watch.begin.store(address);
        watch.end.store(address + length);
        watch.hit.store(false);
        watch.sequence.fetch_add(1);
        return number;
    }
    return -1;
}

bool WatchHit(int number)
{
    return watches[number].hit.load();
}

bool EndWatch(int number)
{
    Watch &watch = watches[number];
    watch.sequence.fetch_add(1);
    bool hit = watch.hit.load();
    watch.taken.store(false);
    return hit;
}

}  // namespace platform
