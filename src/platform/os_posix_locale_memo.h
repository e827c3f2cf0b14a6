// The decimal separators of the locale names this process has resolved, so
// that the locale check loads a locale only for a name it has not met yet.
#pragma once

#include <optional>

namespace platform::posix {

// The separator recorded for the locale `name`, if one was.
std::optional<char> RecalledDecimalSeparator(const char *name);

// Records the separator of `name` for the calls after this one. A name too
// long for the table, or one that finds the table full, is not recorded:
// each call resolves it again.
void RecordDecimalSeparator(const char *name, char separator);

}  // namespace platform::posix
