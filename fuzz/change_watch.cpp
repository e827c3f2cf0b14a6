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

int ChangeWatch::Add(const std::string &path)
{
    if (descriptor_ < 0)
        return kUnknown;
    const int watch = inotify_add_watch(descriptor_, path.c_str(), kChanges | IN_DONT_FOLLOW);
    if (watch < 0) {
        // A watch the kernel will not give makes every answer "unknown".
        close(descriptor_);
        descriptor_ = -1;
        return kUnknown;
    }
    return watch;
}

bool ChangeWatch::Changed(std::vector<int> *where)
{
    if (descriptor_ < 0) {
        if (where != nullptr)
            where->push_back(kUnknown);
        return true;
    }
    bool changed = false;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t count = read(descriptor_, events, sizeof events);
        if (count > 0) {
            changed = true;
            for (ssize_t at = 0; where != nullptr && at < count;) {
                const inotify_event *event = reinterpret_cast<const inotify_event *>(events + at);
                at += static_cast<ssize_t>(sizeof *event + event->len);
                where->push_back((event->mask & IN_Q_OVERFLOW) != 0 ? kUnknown : event->wd);
            }
            continue;
        }
        Require(count < 0 && errno == EAGAIN, "the change watch can be read", "");
        return changed;
    }
}

}  // namespace fuzz
