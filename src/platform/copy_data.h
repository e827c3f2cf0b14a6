// The content of a regular file written into an empty one, as cheaply as
// the file systems of the two allow.
#pragma once

#include <sys/stat.h>

namespace platform {

// Fills the empty file `to` with the content of `from`, whose status is
// `status`, and gives it the length of `from`; holes stay holes. False,
// with errno set, when a read or a write fails. Neither file's offset
// matters: every transfer names its own.
bool CopyFileData(int from, const struct stat &status, int to);

}  // namespace platform
