# Cross-build of the Linux library with Debian's cross compiler for the
# processor that the including toolchain file names; the tests run under
# qemu-user with the cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(MORVEX_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${MORVEX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MORVEX_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${MORVEX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L /usr/${MORVEX_TRIPLET})
