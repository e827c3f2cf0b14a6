#!/bin/sh
# Every program and library the build makes in DIR looks for libraries only
# in absolute directories or relative to itself ($ORIGIN): an empty or a
# relative entry of its RUNPATH or RPATH is taken from the current
# directory, where anyone may plant a library for it.
# Usage: check_runpath.sh DIR
set -eu
fail=0
checked=0
for file in "$1"/*; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    checked=$((checked + 1))
    paths=$(readelf -d "$file" | sed -n 's/.*Library r[a-z]*path: \[\(.*\)\]$/\1/p')
    [ -n "$paths" ] || continue
    # A trailing ':' is an empty entry too.
    printf '%s\n' "$paths" | awk -F: -v file="$file" '
        { for (i = 1; i <= NF; i++) if ($i !~ /^(\/|\$ORIGIN|\$\{ORIGIN\})/) {
              printf "%s: the search path [%s] has %s entry\n", file, $0, $i == "" ? "an empty" : "the relative \"" $i "\""
              bad = 1 } }
        END { exit bad }' || fail=1
done
[ "$checked" -gt 0 ] || { echo "no ELF file in $1"; fail=1; }
exit $fail
