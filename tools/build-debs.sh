#!/bin/sh
# Builds the Debian packages with debhelper from a copy of the source tree
# in WORK (dpkg-buildpackage works in debian/ and writes beside the tree) and
# moves the .deb files into OUT. Run from the top of the source tree. With
# ARCH, the packages of that Debian architecture, cross-built without their
# tests (the suite of each build is make check-linux-ARCH's).
# Usage: build-debs.sh WORK OUT JOBS [ARCH]
set -eu
work=$1 out=$2 jobs=$3 arch=${4:-}
set --
rm -rf "$work" "$out"
mkdir -p "$work/morvex" "$out"
tar -c --exclude=./build --exclude=./.git . | tar -x -C "$work/morvex"
if [ -n "$arch" ]; then
    set -- -a"$arch"
    export DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
fi
(cd "$work/morvex" && dpkg-buildpackage -b -us -uc -j"$jobs" "$@") >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; exit 1; }
mv "$work"/*.deb "$out"/
