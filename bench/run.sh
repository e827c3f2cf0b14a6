#!/bin/sh
# Runs every benchmark program of a build one after the other (never in
# parallel: they would measure each other) and prints one table of all of
# them. Given a Windows build too, its programs run under Wine afterwards
# and fill a column of their own.
# Usage: run.sh LINUX_BUILD_DIR [WIN32_BUILD_DIR]
# MORVEX_BENCH_MIN_TIME sets the seconds each case runs (default 0.2).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
linux=$1
win32=${2:-}
min_time=${MORVEX_BENCH_MIN_TIME:-0.2}
results="$(cd "$linux" && pwd)/results"
rm -rf "$results"
mkdir -p "$results"

for program in "$linux"/bin/*_bench; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    echo "--- $name" >&2
    "$program" --benchmark_min_time="$min_time" \
        --benchmark_out="$results/$name.linux.json" --benchmark_out_format=json >&2
done

if [ -n "$win32" ]; then
    # One Wine session for all programs; Wine maps the Unix root to Z:.
    "$here/../tools/with-wine.sh" "$win32/wine/bench" sh -c '
        for program in "$1"/bin/*_bench.exe; do
            [ -f "$program" ] || continue
            name=$(basename "$program" .exe)
            echo "--- $name under Wine" >&2
            wine "$program" --benchmark_min_time="$2" \
                --benchmark_out="Z:$3/$name.wine.json" --benchmark_out_format=json >&2
        done' sh "$win32" "$min_time" "$results"
fi

python3 "$here/table.py" "$results"/*.json
