#!/bin/sh
# Runs every fuzz program of a build for the same time, several at once, each
# from its seeds in fuzz/corpus/NAME plus what earlier runs found, and prints
# one line per program: name, executions, result.
# Usage: run.sh BUILD_DIR SECONDS JOBS
set -u
build=$1
seconds=$2
jobs=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/fuzz-runs"
ls "$build"/bin/*_fuzz >/dev/null 2>&1 || { echo "no fuzz programs in $build/bin" >&2; exit 1; }
for program in "$build"/bin/*_fuzz; do
    echo "$program"
done | xargs -P "$jobs" -I{} sh -c '
    program=$1; seconds=$2; seeds=$3; runs=$4
    name=$(basename "$program")
    mkdir -p "$runs/$name.corpus"
    "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$runs/$name-" "$runs/$name.corpus" "$seeds/$name" \
        >"$runs/$name.log" 2>&1
    echo $? >"$runs/$name.rc"
' sh {} "$seconds" "$here/corpus" "$build/fuzz-runs"
fail=0
for program in "$build"/bin/*_fuzz; do
    name=$(basename "$program")
    rc=$(cat "$build/fuzz-runs/$name.rc")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-runs/$name.log")
    if [ "$rc" -eq 0 ]; then
        printf '%-28s %12s executions  ok\n' "$name" "${runs:-?}"
    else
        printf '%-28s %12s executions  FAILED (exit %s)\n' "$name" "${runs:-?}" "$rc"
        grep -A8 'property broken\|ERROR: \|runtime error' "$build/fuzz-runs/$name.log" | head -30
        fail=1
    fi
done
exit $fail
