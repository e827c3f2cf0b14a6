#!/bin/bash
# The Debian packages as a user gets them: unpacked into an empty root, the
# runtime holds the library under its soname, the development package the
# header, the link-time name, morvex.pc and the CMake package; a C program
# builds with pkg-config and a C++ program with find_package against them,
# and both run, as does the packaged tool.
# Usage: check_deb.sh PACKAGE_DIR
. "$(dirname "$0")/common.sh"

deb() {
    local found
    found=$(ls "$packages"/"$1"_*.deb 2>/dev/null | head -n 1)
    [ -n "$found" ] || { echo "FAIL: no $1 package in $packages"; exit 1; }
    echo "$found"
}
runtime=$(deb libmorvex1)
dev=$(deb libmorvex-dev)
tool=$(deb morvex)
version=$(dpkg-deb -f "$runtime" Version)

contents() { dpkg-deb -c "$1" | awk '{print $6}'; }
has() {
    contents "$1" | grep -qx "$2" || fail "$(basename "$1") lacks $2"
}
lacks() {
    contents "$1" | grep -qx "$2" && fail "$(basename "$1") holds $2"
}
has "$runtime" ./usr/lib/libmorvex.so.1
has "$runtime" ./usr/lib/libmorvex.so.$version
lacks "$runtime" ./usr/lib/libmorvex.so
lacks "$runtime" ./usr/include/morvex.h
has "$dev" ./usr/lib/libmorvex.so
has "$dev" ./usr/include/morvex.h
has "$dev" ./usr/lib/pkgconfig/morvex.pc
has "$dev" ./usr/lib/cmake/morvex/morvexConfig.cmake
has "$dev" ./usr/lib/cmake/morvex/morvexConfigVersion.cmake
has "$tool" ./usr/bin/morvex
for package in "$runtime" "$dev" "$tool"; do
    name=$(dpkg-deb -f "$package" Package)
    has "$package" ./usr/share/doc/$name/copyright
done
for package in "$dev" "$tool"; do
    dpkg-deb -f "$package" Depends | grep -q "libmorvex1 (= $version)" ||
        fail "$(basename "$package") does not depend on libmorvex1 (= $version)"
done
dpkg-deb -f "$runtime" Depends | grep -q libc6 || fail "libmorvex1 does not depend on libc6"

root=$work/root
for package in "$runtime" "$dev" "$tool"; do dpkg-deb -x "$package" "$root"; done
soname=$(readelf -d "$root/usr/lib/libmorvex.so.1" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libmorvex.so.1 ] || fail "soname is '$soname'"
export LD_LIBRARY_PATH=$root/usr/lib

check_run() {
    local what=$1
    shift
    local got
    got=$("$@") || fail "$what exits with $?"
    [ "$got" = "$expected" ] || fail "$what printed '$got'"
}

export PKG_CONFIG_PATH=$root/usr/lib/pkgconfig
[ "$(pkg-config --modversion morvex)" = "$version" ] || fail "pkg-config reports another version"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o "$work/c_consumer" "$here/consumer.c" $(pkg-config --cflags --libs morvex) ||
    fail "C consumer does not build with pkg-config"
check_run "C consumer" "$work/c_consumer" printer queue=draft

cmake -S "$here/cpp" -B "$work/cpp" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/cpp.log" 2>&1 &&
    cmake --build "$work/cpp" >>"$work/cpp.log" 2>&1 ||
    { cat "$work/cpp.log"; fail "C++ consumer does not build with find_package"; }
check_run "C++ consumer" "$work/cpp/consumer" printer queue=draft
cmake -S "$here/cpp" -B "$work/cpp2" -DCMAKE_PREFIX_PATH="$root/usr" -DMORVEX_WANTED_VERSION=2.0 \
    >/dev/null 2>&1 && fail "find_package accepts version 2.0 of a $version package"

[ "$("$root/usr/bin/morvex" block build printer queue=draft)" = "printer|queue=draft" ] ||
    fail "the packaged tool does not run"

finish "Debian packages"
