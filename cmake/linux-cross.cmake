# Cross-build of the Linux library with Debian's cross compiler for the
# processor that the including toolchain file names. The including file may
# name the compiler's triplet (MORVEX_TRIPLET, else PROCESSOR-linux-gnu) and
# the qemu-user that runs the tests (MORVEX_QEMU, else qemu-PROCESSOR; empty
# for a processor this machine runs itself), which finds the program's
# loader and libraries in the cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT DEFINED MORVEX_TRIPLET)
    set(MORVEX_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
endif()
if(NOT DEFINED MORVEX_QEMU)
    set(MORVEX_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CMAKE_C_COMPILER ${MORVEX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MORVEX_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${MORVEX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
if(MORVEX_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEX_QEMU} -L /usr/${MORVEX_TRIPLET})
endif()
