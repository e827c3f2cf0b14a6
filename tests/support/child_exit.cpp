/*
 * Ends a forked child through _exit, dumping gcov's counters first under MORVEX_COUNTS_COVERAGE.
 */
#include "support/child_exit.h"

#include <unistd.h>

#ifdef MORVEX_COUNTS_COVERAGE
extern "C" void __gcov_dump();
#endif

namespace support {

void ExitChild(int status)
{
#ifdef MORVEX_COUNTS_COVERAGE
    __gcov_dump();
#endif
    _exit(status);
}

}  // namespace support
