# Cross-build for Windows with Debian's mingw-w64 (posix thread model) for
# the processor that the including toolchain file names; the tests run
# under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(MORVEX_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${MORVEX_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORVEX_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MORVEX_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MORVEX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
