# The processor family whose fast paths a build carries, each in a folder of
# that name beside the portable code it stands in for: x86 (32- and 64-bit),
# arm64 (little-endian), or portable for every other processor, which runs
# the portable code alone.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    set(MORVEX_PROCESSOR x86)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(MORVEX_PROCESSOR arm64)
else()
    set(MORVEX_PROCESSOR portable)
endif()

# Where the compiler does byte-wide atomic operations through libatomic
# (GCC 12 for riscv64) rather than in line, the library links it.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <atomic>
std::atomic<char> flag;
int main() { char expected = 0; return flag.compare_exchange_strong(expected, 1); }
]] MORVEX_ATOMICS_IN_LINE)
set(MORVEX_ATOMIC_LIBRARIES "")
if(NOT MORVEX_ATOMICS_IN_LINE)
    set(MORVEX_ATOMIC_LIBRARIES atomic)
endif()
