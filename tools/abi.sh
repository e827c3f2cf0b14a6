#!/bin/sh
# The interface of libmorvex.so.1 held against the baseline in abi/: the
# exported functions, their parameters, their results and every type they
# reach, as libabigail reads them from the library's debug information.
#   abi.sh check LIBRARY   fails, with abidiff's report, on any change
#   abi.sh update LIBRARY  writes the baseline anew, for a change meant
# The baseline is of the x86-64 build; the library must carry debug info.
set -eu
mode=$1
lib=$2
top=$(cd "$(dirname "$0")/.." && pwd)
baseline=$top/abi/libmorvex.so.1.x86_64.abi

machine=$(readelf -h "$lib" | sed -n 's/^ *Machine: *//p')
case $machine in
*X86-64*) ;;
*) echo "abi.sh: the baseline is of the x86-64 library; $lib is for $machine, not checked"; exit 0 ;;
esac
readelf -S "$lib" | grep -q '\.debug_info' ||
    { echo "abi.sh: $lib has no debug information to read the types from" >&2; exit 1; }

# Only what callers see: the exported functions and the types of morvex.h,
# without the build's paths or source lines, which another clone, folder or
# compiler run would give otherwise. The translation units keep the name of
# their source file, relative to the tree.
describe() {
    abidw --exported-interfaces-only --headers-dir "$top/include" --drop-private-types \
          --no-corpus-path --no-comp-dir-path --no-show-locs "$lib" |
        sed "s|path='$top/|path='|"
}

case $mode in
update)
    describe >"$baseline.new"
    mv "$baseline.new" "$baseline"
    echo "abi.sh: wrote ${baseline#"$top"/}"
    ;;
check)
    built=$(mktemp)
    trap 'rm -f "$built"' EXIT
    describe >"$built"
    if ! abidiff --no-unreferenced-symbols "$baseline" "$built"; then
        echo "abi.sh: libmorvex.so.1 differs from ${baseline#"$top"/} as shown above."
        echo "abi.sh: a change meant as it is: make abi-baseline, and commit the baseline with it."
        exit 1
    fi
    echo "abi.sh: libmorvex.so.1 matches ${baseline#"$top"/}"
    ;;
*)
    echo "usage: abi.sh check|update LIBRARY" >&2
    exit 2
    ;;
esac
