#!/bin/sh
# Runs every fuzz program of a build, several at once, each from its seeds in
# fuzz/corpus/NAME plus what earlier runs found, until it has executed RUNS
# inputs or SECONDS have passed, whichever comes first (no RUNS: SECONDS
# alone), and prints one line per program: name, executions, the edges it
# covered of the program's instrumented edges, its features, result.
# The file-system program mounts a tmpfs of its own where it may (as root);
# elsewhere it works in /dev/shm, which spares it the disk's journal, unless
# TMPDIR says where to work.
# Usage: run.sh BUILD_DIR SECONDS JOBS [RUNS]
set -u
build=$1
seconds=$2
jobs=$3
runs=${4:--1}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
mkdir -p "$build/fuzz-runs"
ls "$build"/bin/*_fuzz >/dev/null 2>&1 || { echo "no fuzz programs in $build/bin" >&2; exit 1; }
for program in "$build"/bin/*_fuzz; do
    echo "$program"
done | xargs -P "$jobs" -I{} sh -c '
    program=$1; seconds=$2; seeds=$3; out=$4; runs=$5
    name=$(basename "$program")
    mkdir -p "$out/$name.corpus"
    "$program" -runs="$runs" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$out/$name-" "$out/$name.corpus" "$seeds/$name" \
        >"$out/$name.log" 2>&1
    echo $? >"$out/$name.rc"
' sh {} "$seconds" "$here/corpus" "$build/fuzz-runs" "$runs"
fail=0
for program in "$build"/bin/*_fuzz; do
    name=$(basename "$program")
    log=$build/fuzz-runs/$name.log
    rc=$(cat "$build/fuzz-runs/$name.rc")
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    seconds_taken=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    edges=$(sed -n 's/.*(\([0-9]*\) inline 8-bit counters).*/\1/p' "$log" | head -n 1)
    coverage=$(sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\) .*/\1 \2/p' "$log" | tail -n 1)
    printf '%-26s %11s executions in %5s s, edges %5s of %5s, features %6s' "$name" \
        "${executed:-?}" "${seconds_taken:-?}" "${coverage% *}" "${edges:-?}" "${coverage#* }"
    if [ "$rc" -eq 0 ]; then
        echo "  ok"
    else
        echo "  FAILED (exit $rc)"
        grep -A8 'property broken\|ERROR: \|runtime error' "$log" | head -30
        fail=1
    fi
done
exit $fail
