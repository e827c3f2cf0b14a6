#include "change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "fuzz_input.h"

namespace fuzz {

namespace {

// Every way an entry or its data can change; a watch that is dropped (its
// file removed) and a queue that overflowed arrive as events too.
constexpr unsigned kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                              IN_DELETE_SELF | IN_MOVE_SELF | IN_MOVED_FROM | IN_MOVED_TO;

}  // namespace

ChangeWatch::ChangeWatch() : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

ChangeWatch::~ChangeWatch()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

void ChangeWatch::Add(const std::string &path)
{
    if (descriptor_ >= 0 && inotify_add_watch(descriptor_, path.c_str(), kChanges | IN_DONT_FOLLOW) < 0) {
        // A watch the kernel will not give makes every question answer yes.
        close(descriptor_);
        descriptor_ = -1;
    }
}

bool ChangeWatch::Changed()
{
    if (descriptor_ < 0)
        return true;
    bool changed = false;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t count = read(descriptor_, events, sizeof events);
        if (count > 0) {
            changed = true;
            continue;
        }
        Require(count < 0 && errno == EAGAIN, "the change watch can be read", "");
        return changed;
    }
}

}  // namespace fuzz
