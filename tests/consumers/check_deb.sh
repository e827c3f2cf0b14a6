#!/bin/bash
# The Debian packages as Debian's tools and a user see them: lintian finds
# no error and no warning; the runtime holds the stripped library under its
# soname in the multiarch directory, with shlibs, symbols and the ldconfig
# trigger and no maintainer script; the development package the header, the
# link-time name, the static library, morvex.pc and the CMake package, also
# in the multiarch directory, and a manual page for each function; the tool
# package the tool and its manual page; the debug symbols are in -dbgsym
# packages. dpkg installs them into a root of its own
# and removes them without a trace. Unpacked into an empty root, dpkg-shlibdeps
# works out a program's dependency on libmorvex1, pkg-config prints no
# system directory, a C program builds with pkg-config and a C++ program
# with find_package, and both run, as does the packaged tool, which finds
# the library by its RUNPATH; the static library links into a program that
# then needs no libmorvex, by pkg-config --static and by morvex::morvex_static;
# man shows the pages of the functions.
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
runtime_dbgsym=$(deb libmorvex1-dbgsym)
tool_dbgsym=$(deb morvex-dbgsym)
version=$(dpkg-deb -f "$runtime" Version)
upstream=${version%-*}
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$triplet

lintian --fail-on error,warning "$packages"/*.deb 2>/dev/null || fail "lintian finds errors or warnings"

contents() { dpkg-deb -c "$1" | awk '{print $6}'; }
has() {
    contents "$1" | grep -qx "$2" || fail "$(basename "$1") lacks $2"
}
lacks() {
    contents "$1" | grep -qx "$2" && fail "$(basename "$1") holds $2"
}
has "$runtime" ./$libdir/libmorvex.so.1
has "$runtime" ./$libdir/libmorvex.so.$upstream
lacks "$runtime" ./$libdir/libmorvex.so
lacks "$runtime" ./usr/include/morvex.h
has "$dev" ./$libdir/libmorvex.so
has "$dev" ./$libdir/libmorvex.a
has "$dev" ./usr/share/man/man3/libmorvex.3.gz
has "$dev" ./usr/include/morvex.h
has "$dev" ./$libdir/pkgconfig/morvex.pc
has "$dev" ./$libdir/cmake/morvex/morvexConfig.cmake
has "$dev" ./$libdir/cmake/morvex/morvexConfigVersion.cmake
has "$tool" ./usr/bin/morvex
has "$tool" ./usr/share/man/man1/morvex.1.gz
for package in "$runtime" "$dev" "$tool"; do
    name=$(dpkg-deb -f "$package" Package)
    has "$package" ./usr/share/doc/$name/copyright
    has "$package" ./usr/share/doc/$name/changelog.Debian.gz
done
for package in "$runtime_dbgsym" "$tool_dbgsym"; do
    contents "$package" | grep -q '^\./usr/lib/debug/\.build-id/.*\.debug$' ||
        fail "$(basename "$package") holds no debug file"
done
for package in "$runtime" "$dev"; do
    [ "$(dpkg-deb -f "$package" Multi-Arch)" = same ] || fail "$(basename "$package") is not Multi-Arch: same"
done
dpkg-deb -f "$dev" Depends | grep -q "libmorvex1 (= $version)" ||
    fail "libmorvex-dev does not depend on libmorvex1 (= $version)"
dpkg-deb -f "$tool" Depends | grep -q "libmorvex1 (>= $upstream)" ||
    fail "morvex does not depend on libmorvex1 (>= $upstream)"
dpkg-deb -f "$runtime" Depends | grep -q libc6 || fail "libmorvex1 does not depend on libc6"

# Installed by dpkg into a root of its own and removed again, the packages
# leave nothing behind: no maintainer script keeps them in state rc.
dpkg_root=$work/dpkg
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
touch "$dpkg_root/var/lib/dpkg/status"
in_root() { dpkg --root="$dpkg_root" --force-depends --force-not-root "$@" >>"$work/dpkg.log" 2>&1; }
in_root -i "$runtime" "$dev" "$tool" || { cat "$work/dpkg.log"; fail "dpkg does not install the packages"; }
in_root -r morvex libmorvex-dev libmorvex1 || { cat "$work/dpkg.log"; fail "dpkg does not remove the packages"; }
left=$(dpkg-query --admindir="$dpkg_root/var/lib/dpkg" -W -f='${Package} ${db:Status-Abbrev}\n' 2>/dev/null)
[ -z "$left" ] || fail "after removal dpkg still lists: $left"

# The runtime's control area where dpkg-shlibdeps -S looks for it below.
root=$work/root
control=$root/DEBIAN
mkdir -p "$root"
dpkg-deb -e "$runtime" "$control"
grep -qx "libmorvex 1 libmorvex1 (>= $upstream)" "$control/shlibs" || fail "libmorvex1 has no shlibs line for libmorvex.so.1"
grep -qx '\* Build-Depends-Package: libmorvex-dev' "$control/symbols" || fail "the symbols file names no Build-Depends-Package"
grep -q '^ UtlFileCRC@MORVEX_1 ' "$control/symbols" || fail "the symbols file lacks UtlFileCRC"
grep -qx 'activate-noawait ldconfig' "$control/triggers" || fail "libmorvex1 does not use the ldconfig trigger"
for script in preinst postinst prerm postrm; do
    [ -e "$control/$script" ] && fail "libmorvex1 has a $script script"
done

for package in "$runtime" "$dev" "$tool"; do dpkg-deb -x "$package" "$root"; done
soname=$(readelf -d "$root/$libdir/libmorvex.so.1" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libmorvex.so.1 ] || fail "soname is '$soname'"
for function in $(nm -D --defined-only "$root/$libdir/libmorvex.so.1" | awk '$3 ~ /^Utl/ {sub(/@.*/, "", $3); print $3}'); do
    [ -f "$root/usr/share/man/man3/$function.3.gz" ] || fail "libmorvex-dev has no manual page for $function"
done
for binary in "$libdir/libmorvex.so.1" usr/bin/morvex; do
    readelf -S "$root/$binary" | grep -q '\.debug_' && fail "$binary is not stripped"
done
zcat "$root/usr/share/man/man1/morvex.1.gz" | grep -q "^\.TH MORVEX \"1\" .* $upstream\"" ||
    fail "the manual page does not come from morvex $upstream"
sh "$here/../artefacts/check_so.sh" "$root/$libdir/libmorvex.so.1" || fail "the packaged library fails its checks"

[ "$(env -u LD_LIBRARY_PATH "$root/usr/bin/morvex" block build printer queue=draft)" = "printer|queue=draft" ] ||
    fail "the packaged tool does not run with the library beside it"
export LD_LIBRARY_PATH=$root/$libdir

export PKG_CONFIG_PATH=$root/$libdir/pkgconfig
[ "$(pkg-config --modversion morvex)" = "$upstream" ] || fail "pkg-config reports another version"
# The prefix is the system's, so pkg-config has nothing to add but the library.
flags=$(echo $(pkg-config --cflags --libs morvex))
[ "$flags" = "-lmorvex" ] || fail "pkg-config prints '$flags' for the system prefix"
# In the unpacked root, as in any sysroot, the flags name the root's directories.
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o "$work/c_consumer" "$here/consumer.c" \
    $(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 \
      pkg-config --cflags --libs morvex) ||
    fail "C consumer does not build with pkg-config"
check_run "C consumer" "$work/c_consumer" printer queue=draft
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -static -o "$work/c_static_consumer" "$here/consumer.c" \
    $(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 \
      pkg-config --static --cflags --libs morvex) ||
    fail "C consumer does not link statically with pkg-config --static"
check_static "statically linked C consumer" "$work/c_static_consumer"

cc -std=c99 -Wall -Werror -I"$root/usr/include" -o "$work/version" "$here/version.c" ||
    fail "the version program does not build"
[ "$("$work/version")" = "$upstream $upstream" ] || fail "the header tells version '$("$work/version")', the package $upstream"

mkdir -p "$work/shlibdeps/debian"
printf 'Source: consumer\n\nPackage: consumer\nArchitecture: any\n' >"$work/shlibdeps/debian/control"
dependencies=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O -S"$root" -l"$root/$libdir" "$work/c_consumer" 2>"$work/shlibdeps.log") ||
    { cat "$work/shlibdeps.log"; fail "dpkg-shlibdeps fails on a program linked with -lmorvex"; }
printf '%s\n' "$dependencies" | grep -q "^shlibs:Depends=.*libmorvex1 (>= $upstream)" ||
    fail "dpkg-shlibdeps gives '$dependencies'"

cmake -S "$here/cpp" -B "$work/cpp" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/cpp.log" 2>&1 &&
    cmake --build "$work/cpp" >>"$work/cpp.log" 2>&1 ||
    { cat "$work/cpp.log"; fail "C++ consumer does not build with find_package"; }
check_run "C++ consumer" "$work/cpp/consumer" printer queue=draft
check_static "C++ consumer linked with morvex::morvex_static" "$work/cpp/consumer_static" DYN
check_man "the packaged manual pages" env MANPATH="$root/usr/share/man"
cmake -S "$here/cpp" -B "$work/cpp2" -DCMAKE_PREFIX_PATH="$root/usr" -DMORVEX_WANTED_VERSION=2.0 \
    >/dev/null 2>&1 && fail "find_package accepts version 2.0 of a $version package"

finish "Debian packages"
