// A fixed table, filled from the front and never emptied: an entry, once
// published, is never written again, so a reader needs no lock, and no
// entry is freed while a call may be reading it. A process meets a handful
// of locale names; past the table's size the locale check still answers,
// only without the memo.
#include "os_posix_locale_memo.h"

#include <atomic>
#include <cstring>

namespace platform::posix {

namespace {

constexpr std::size_t kNameSize = 64;
constexpr int kEntries = 16;

enum State : unsigned char { kEmpty, kWriting, kPublished };

struct Entry {
    std::atomic<unsigned char> state;
    char name[kNameSize];
    char separator;
};

constinit Entry entries[kEntries]{};

// Inline: locale names are a few bytes, shorter than the set-up of the
// library's vector compare.
bool SameName(const char *a, const char *b)
{
    for (; *a == *b; ++a, ++b)
        if (*a == '\0')
            return true;
    return false;
}

}  // namespace

std::optional<char> RecalledDecimalSeparator(const char *name)
{
    // Entries are claimed in order and never given back, so the first empty
    // one ends the search.
    for (Entry &entry : entries) {
        const unsigned char state = entry.state.load(std::memory_order_acquire);
        if (state == kEmpty)
            break;
        if (state == kPublished && SameName(entry.name, name))
            return entry.separator;
    }
    return std::nullopt;
}

void RecordDecimalSeparator(const char *name, char separator)
{
    const std::size_t length = std::strlen(name);
    if (length >= kNameSize)
        return;
    for (Entry &entry : entries) {
        unsigned char expected = kEmpty;
        if (!entry.state.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) {
            // Another call that met the same new name got there first.
            if (expected == kPublished && SameName(entry.name, name))
                return;
            continue;
        }
        std::memcpy(entry.name, name, length + 1);
        entry.separator = separator;
        entry.state.store(kPublished, std::memory_order_release);
        return;
    }
}

}  // namespace platform::posix
