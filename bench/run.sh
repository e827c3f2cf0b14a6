#!/bin/sh
# Runs every benchmark program of a build one after the other (never in
# parallel: they would measure each other) and prints one table of all of
# them.
# Usage: run.sh BUILD_DIR
# MORVEX_BENCH_MIN_TIME sets the seconds each case runs (default 0.2).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
linux=$1
min_time=${MORVEX_BENCH_MIN_TIME:-0.2}
results="$linux/results"
rm -rf "$results"
mkdir -p "$results"

for program in "$linux"/bin/*_bench; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    echo "--- $name" >&2
    "$program" --benchmark_min_time="$min_time" \
        --benchmark_out="$results/$name.linux.json" --benchmark_out_format=json >&2
done

python3 "$here/table.py" "$results"/*.json
