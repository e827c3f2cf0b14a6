#!/bin/sh
# Runs the answer printer of the Linux build and of another build on the
# same seed, and lists every input on which the two answer differently. The
# other build's printer runs under MORVEX_RUNNER: Wine when it is unset, for
# a Windows build (call this through tools/with-wine.sh); qemu-user for a
# Linux build of another processor; nothing when it is set empty, for one
# that this machine runs itself.
# Usage: [MORVEX_RUNNER=COMMAND] compare.sh LINUX_BUILD OTHER_BUILD [SEED [COUNT]]
set -u
linux=$1
other=$2
seed=${3:-1}
count=${4:-5000}
out=$other/differential
mkdir -p "$out"
# The only outside settings that change answers: fix them for both sides.
export TZ=UTC LC_ALL=C LANG=C
linuxPrinter=$(cd "$linux/bin" && pwd)/morvex_answers
otherPrinter=$(cd "$other/bin" && pwd)/morvex_answers
[ -f "$otherPrinter.exe" ] && otherPrinter=$otherPrinter.exe
# Each printer writes the files it reads into a fresh directory of its own.
rm -rf "$out/linux-files" "$out/other-files"
mkdir -p "$out/linux-files" "$out/other-files"
(cd "$out/linux-files" && "$linuxPrinter" "$seed" "$count") >"$out/linux.txt" ||
    { echo "Linux printer failed"; exit 1; }
# Its own status decides, not that of the filter after it.
(cd "$out/other-files" && ${MORVEX_RUNNER-wine} "$otherPrinter" "$seed" "$count") >"$out/other.raw" ||
    { echo "the other build's printer failed"; exit 1; }
tr -d '\r' <"$out/other.raw" >"$out/other.txt"
awk -v other="$out/other.txt" -v name="$(basename "$other")" '
    {
        if ((getline theirs < other) <= 0) theirs = "(no line)"
        total++
        if ($0 != theirs) {
            differ++
            if (differ <= 50) printf "linux: %s\n%s: %s\n", $0, name, theirs
        }
    }
    END {
        while ((getline theirs < other) > 0) { total++; differ++ }
        printf "%d answers compared, %d differ\n", total, differ + 0
        exit differ > 0
    }' "$out/linux.txt"
status=$?
[ $status -eq 0 ] || exit 1
cut -d'|' -f1 "$out/linux.txt" | sort | uniq -c | awk '{printf "  %s %d\n", $2, $1}'
