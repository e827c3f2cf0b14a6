#!/bin/bash
# `cmake --install BUILD --prefix DIR` as a user runs it: the installed tool
# finds the installed library by its RUNPATH, and pkg-config names DIR's own
# directories, through which a C program builds and runs, and links
# libmorvex.a in with --static; find_package finds the CMake package, whose
# morvex::morvex_static gives a program that needs no libmorvex; man finds
# the function pages through MANPATH and, with DIR/bin on the PATH, by
# itself in DIR/share/man.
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
check_run "C consumer" env LD_LIBRARY_PATH="$libdir" "$work/c_consumer" printer queue=draft

static_flags=$(echo $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --static --cflags --libs morvex))
# shellcheck disable=SC2086
cc -std=c99 -Wall -Werror -static -o "$work/c_static_consumer" "$here/consumer.c" $static_flags ||
    fail "C consumer does not link statically with pkg-config --static"
check_static "statically linked C consumer" "$work/c_static_consumer"

cmake -S "$here/cpp" -B "$work/cpp" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cpp.log" 2>&1 &&
    cmake --build "$work/cpp" >>"$work/cpp.log" 2>&1 ||
    { cat "$work/cpp.log"; fail "C++ consumer does not build with find_package"; }
check_run "C++ consumer" env LD_LIBRARY_PATH="$libdir" "$work/cpp/consumer" printer queue=draft
check_static "C++ consumer linked with morvex::morvex_static" "$work/cpp/consumer_static" DYN

check_man "MANPATH=DIR/share/man" env MANPATH="$prefix/share/man"
check_man "DIR/bin on the PATH" env -u MANPATH PATH="$prefix/bin:$PATH"

finish "cmake --install"
