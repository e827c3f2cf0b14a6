# The Linux library for ppc64el: 64-bit little-endian POWER.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(MORVEX_TRIPLET powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
