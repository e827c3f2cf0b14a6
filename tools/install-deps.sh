#!/bin/sh
# Installs the Debian packages that the build and the tests need, if any is
# missing. As root it installs them; otherwise it prints the command to run.
set -eu
packages="cmake make g++ googletest g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
binutils-mingw-w64-i686 wine wine32:i386 g++-mingw-w64-x86-64-posix
gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 g++-aarch64-linux-gnu
g++-s390x-linux-gnu g++-i686-linux-gnu libc6:i386 libstdc++6:i386
g++-arm-linux-gnueabihf g++-powerpc64le-linux-gnu g++-riscv64-linux-gnu qemu-user locales tzdata clang lld llvm file
libbenchmark-dev strace python3 libboost-dev python3-crcmod gcovr util-linux
pkg-config dpkg-dev debhelper help2man lintian abigail-tools mandoc man-db
strip-nondeterminism faketime diffoscope-minimal unzip clang-tidy cppcheck"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing" >&2
    echo "Run: sudo sh -c 'dpkg --add-architecture i386 && apt-get update && apt-get install -y$missing'" >&2
    exit 1
fi
echo "Installing:$missing"
dpkg --add-architecture i386
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
