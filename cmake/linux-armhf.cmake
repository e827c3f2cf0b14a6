# The Linux library for armhf: 32-bit ARM, hard-float calling convention.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(MORVEX_TRIPLET arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
