#!/bin/bash
# The copy of the Linux tool under strace: once it has opened the
# destination's directory, every file system call it makes names that
# directory's descriptor and a name in it, or a descriptor of its own (an
# empty name); never a path, never the current directory. So a directory
# renamed, or replaced by a link, while the copy runs cannot send it
# elsewhere. For a new destination, an old one replaced whole, one written
# in place (a second name) and one reached through a symlink.
# Usage: copy_by_descriptor.sh TOOL
set -u
. "$(dirname "$0")/strace_setup.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export LC_ALL=C
cd "$base" || exit 1
failures=0

# The calls after the last opening of a directory with O_PATH, each that
# breaks the rule on a line of its own; nothing when all keep it.
stray_calls() {
    awk '
        /O_PATH\|O_DIRECTORY/ && /= [0-9]+$/ { directory = $NF; started = 1; strays = ""; next }
        !started || /^\+\+\+|^---/ { next }
        # A build that counts coverage writes its counts as the tool exits.
        /\.gcda", / { next }
        {
            call = $0
            sub(/\(.*/, "", call)
            sub(/^[0-9]+ +/, "", call)
            line = $0
            bad = call !~ /(at|at2|^statx)$/ || line ~ /AT_FDCWD/
            while (match(line, /[(, ][0-9]+, "[^"]*"/)) {
                pair = substr(line, RSTART + 1, RLENGTH - 1)
                line = substr(line, RSTART + RLENGTH)
                fd = pair; sub(/,.*/, "", fd)
                name = pair; sub(/^[0-9]+, "/, "", name); sub(/"$/, "", name)
                if (name != "" && (fd != directory || name ~ /\//))
                    bad = 1
            }
            if (bad)
                strays = strays $0 "\n"
        }
        END { if (!started) print "no directory opened with O_PATH"; else printf "%s", strays }' "$1"
}

check() {
    local what=$1 target=$2
    if ! strace -f -qq -e trace=%file -o "$base/trace" "$tool" copy src "$target" >"$base/out" 2>&1; then
        echo "FAIL: $what: the copy failed: $(head -n 1 "$base/out")"
        failures=$((failures + 1))
        return
    fi
    local strays
    strays=$(stray_calls "$base/trace")
    if [ -n "$strays" ]; then
        echo "FAIL: $what: after the opens, calls beside the directory's descriptor:"
        printf '%s\n' "$strays"
        failures=$((failures + 1))
    fi
    [ "$(cat "$target")" = "the copy" ] || { echo "FAIL: $what: not copied"; failures=$((failures + 1)); }
}

printf 'the copy\n' >src
mkdir -p d/sub elsewhere
check "a new destination" d/sub/new
printf 'old\n' >d/sub/old
check "an old destination, replaced whole" d/sub/old
printf 'old\n' >d/sub/linked
ln d/sub/linked d/sub/second
check "an old destination with a second name, written in place" d/sub/linked
printf 'old\n' >elsewhere/real
ln -s ../../elsewhere/real d/sub/link
check "a symlink to an old file in another directory" d/sub/link
[ "$failures" -eq 0 ] && echo "PASS: every call after the opens names the directory's descriptor"
[ "$failures" -eq 0 ]
