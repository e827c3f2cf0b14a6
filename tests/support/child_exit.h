// The end of a forked child that ran the library. _exit keeps the parent's
// buffers and handlers from running twice, but it also skips the writing of
// the child's coverage counts; a build that counts writes them first.
#pragma once

namespace support {

[[noreturn]] void ExitChild(int status);

}  // namespace support
