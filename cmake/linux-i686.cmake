# The Linux library for i386 (32-bit x86), built by the i686 cross compiler;
# an x86-64 machine runs its programs itself, with the i386 C and C++
# runtimes of the system.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MORVEX_QEMU "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
