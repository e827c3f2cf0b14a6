#!/bin/sh
# Two builds of one commit give the same packages, byte for byte: those of
# `make package` (the Debian packages with their -dbgsym ones, the Windows
# zips with their -debug ones) against a second build made here from a copy
# of the tree at another path, a year later by the clock, in another time
# zone, umask, locale and home, with another number of jobs, another kernel
# version and no address space randomisation: the variations of Debian's
# reproducible-builds checks, less another file order in the tree and
# another user, which need FUSE and a second account. The second Windows
# builds leave out the tests, which no package holds. diffoscope shows each
# difference.
# Usage (from the top of the tree, after `make package`): check.sh WORK JOBS
set -eu
rm -rf "$1"
mkdir -p "$1/locale"
work=$(cd "$1" && pwd) jobs=$2
tree=$work/second/build/at/another/path
localedef -i fr_CH -f UTF-8 "$work/locale/fr_CH.UTF-8"
case $(umask) in
    *022) mask=0002 ;;
    *) mask=0022 ;;
esac

# The clock runs a year ahead, but files keep their true times, so that make
# sees no file from the future in the copy of the tree.
vary() {
    (umask $mask
     LOCPATH=$work/locale LC_ALL=fr_CH.UTF-8 LANG=fr_CH.UTF-8 LANGUAGE=fr_CH:fr \
     TZ=Pacific/Kiritimati HOME=/nonexistent/second-build NO_FAKE_STAT=1 \
         faketime '+398 days 7 hours' setarch "$(uname -m)" -R --uname-2.6 "$@")
}

vary sh tools/build-debs.sh "$tree" "$work/linux/packages" $((jobs + 1))
for flavour in win32 win64; do
    (cd "$tree/morvex" &&
     vary cmake --preset $flavour -B "$work/$flavour" -DMORVEX_BUILD_TESTS=OFF >/dev/null &&
     vary cmake --build "$work/$flavour" -j $((jobs + 1)) >"$work/$flavour.log" 2>&1 &&
     vary cpack --config "$work/$flavour/CPackConfig.cmake" >>"$work/$flavour.log" 2>&1) ||
        { tail -n 40 "$work/$flavour.log"; exit 1; }
done

failures=0
for dir in linux/packages win32/packages win64/packages; do
    first=$(cd "build/$dir" && ls *.deb *.zip 2>/dev/null) || true
    second=$(cd "$work/$dir" && ls *.deb *.zip 2>/dev/null) || true
    [ -n "$first" ] || { echo "FAIL: no packages in build/$dir"; exit 1; }
    [ "$first" = "$second" ] ||
        { echo "FAIL: the second build of build/$dir made other files:"; echo "$second"
          failures=$((failures + 1)); }
    for file in $first; do
        [ -f "$work/$dir/$file" ] || continue
        cmp -s "build/$dir/$file" "$work/$dir/$file" && continue
        echo "FAIL: $file differs between the two builds:"
        diffoscope --text - "build/$dir/$file" "$work/$dir/$file" | head -n 300
        failures=$((failures + 1))
    done
done
[ "$failures" -eq 0 ] || { echo "$failures package(s) not reproducible"; exit 1; }
echo "Reproducible: $(cd build && ls linux/packages/*.deb win32/packages/*.zip win64/packages/*.zip | wc -l) packages the same in both builds"
