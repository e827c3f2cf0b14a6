// The content of a regular file written into an empty one, as cheaply as
// the file systems of the two allow.
#pragma once

#include <sys/stat.h>

namespace platform {

// Fills the empty file `to` with the content of `from`, whose status is
// `status`: every byte that reading `from` gives, whatever length `status`
// claims; holes stay holes. A destination that cannot seek is written in
// order. False, with errno set, when a read or a write fails. Neither
// file's offset matters where the destination can seek: every transfer
// names its own.
bool CopyFileData(int from, const struct stat &status, int to);

}  // namespace platform
