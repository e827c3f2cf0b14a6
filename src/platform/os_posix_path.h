// Paths on their way from the library to a POSIX service.
#pragma once

#include <climits>
#include <cstddef>

namespace platform {

constexpr std::size_t kPosixPathSize = PATH_MAX;

// Writes the POSIX form of a path: every '\' becomes '/'. A path with a
// drive designator or in UNC form names nothing here and gets ENOENT, as a
// missing file does; one that does not fit gets ENAMETOOLONG. False, with
// errno set, when there is no POSIX form.
bool ToPosixPath(const char *path, char (&posix)[kPosixPathSize]);

}  // namespace platform
