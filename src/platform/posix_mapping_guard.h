// What lets the Linux reader hand out a mapped file without the risk of a
// SIGBUS: another process may cut the file short at any moment, and the
// kernel then takes the pages away from under the mapping. A SIGBUS handler
// of the library's, installed once, takes the faults that hit a range it
// watches: it maps zero pages over the rest of the range and marks it, so
// the reader throws away what the range gave and reads it again. Every
// other fault goes on to the handler that was there before.
#pragma once

#include <cstddef>

namespace platform {

// True when the guard is the SIGBUS handler in force: installed on the
// first call, false from the moment the program puts a handler of its own
// in its place (mapped reads then stop, and the program's handler gets
// every fault), or while another thread is installing it.
bool MappingGuardInForce();

// Watches [begin, begin + length); the watch's number, or -1 when every
// watch is taken.
int WatchMapping(const void *begin, std::size_t length);

// True when a fault has hit the watch's range, whose bytes from the page
// of the fault on are then zeros, not the file's.
bool WatchHit(int watch);

// Ends a watch, with WatchHit's answer.
bool EndWatch(int watch);

}  // namespace platform
