#!/bin/sh
# Runs the answer printer of the Linux build and of a Windows build (under
# Wine; call this through tools/with-wine.sh) on the same seed, and lists
# every input on which the two answer differently.
# Usage: compare.sh LINUX_BUILD WINDOWS_BUILD [SEED [COUNT]]
set -u
linux=$1
win32=$2
seed=${3:-1}
count=${4:-5000}
out=$win32/differential
mkdir -p "$out"
# The only outside settings that change answers: fix them for both sides.
export TZ=UTC LC_ALL=C LANG=C
linuxPrinter=$(cd "$linux/bin" && pwd)/morvex_answers
win32Printer=$(cd "$win32/bin" && pwd)/morvex_answers.exe
# Each printer writes the files it reads into a fresh directory of its own.
rm -rf "$out/linux-files" "$out/win32-files"
mkdir -p "$out/linux-files" "$out/win32-files"
(cd "$out/linux-files" && "$linuxPrinter" "$seed" "$count") >"$out/linux.txt" ||
    { echo "Linux printer failed"; exit 1; }
(cd "$out/win32-files" && wine "$win32Printer" "$seed" "$count") | tr -d '\r' >"$out/win32.txt" ||
    { echo "Windows printer failed"; exit 1; }
awk -v other="$out/win32.txt" -v name="$(basename "$win32")" '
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
