#!/bin/bash
# `cmake --install BUILD --prefix DIR` as a user runs it: the installed tool
# finds the installed library by its RUNPATH, and pkg-config names DIR's own
# directories, through which a C program builds and runs.
# Usage: check_install.sh BUILD_DIR
. "$(dirname "$0")/common.sh"

prefix=$work/prefix
cmake --install "$packages" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install fails"; exit 1; }

got=$(env -u LD_LIBRARY_PATH "$prefix/bin/morvex" block build printer queue=draft)
[ "$got" = "printer|queue=draft" ] || fail "the installed tool printed '$got' (exit status $?)"

libdir=$(dirname "$(find "$prefix" -name morvex.pc)")
libdir=${libdir%/pkgconfig}
flags=$(echo $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs morvex))
[ "$flags" = "-I$prefix/include -L$libdir -lmorvex" ] || fail "pkg-config prints '$flags'"
# shellcheck disable=SC2086
cc -std=c99 -Wall -Werror -o "$work/c_consumer" "$here/consumer.c" $flags ||
    fail "C consumer does not build with pkg-config"
got=$(LD_LIBRARY_PATH=$libdir "$work/c_consumer" printer queue=draft)
[ "$got" = "$expected" ] || fail "C consumer printed '$got'"

finish "cmake --install"
