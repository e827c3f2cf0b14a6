#!/usr/bin/env python3
"""Two builds of the library over the same benchmark programs, in turns.

Each program runs once with the library it was built with and once with
the one in BEFORE (through LD_LIBRARY_PATH), the order swapped every
pair, pinned to one core (MORVEX_BENCH_CORE, 1 unless set). Prints a
Markdown table: per case the median time of each side, the median of the
pairs' ratios, and for our contenders the median of ours / each peer of
the same group and input within a run.

Usage: compare_libraries.py BEFORE_DIR PAIRS FILTER PROGRAM...
"""
import json
import os
import statistics
import subprocess
import sys


def run(program, case_filter, library):
    env = dict(os.environ)
    if library:
        env["LD_LIBRARY_PATH"] = library
    out = subprocess.run(["taskset", "-c", os.environ.get("MORVEX_BENCH_CORE", "1"), program,
                          "--benchmark_filter=" + case_filter, "--benchmark_min_time=0.1",
                          "--benchmark_format=json"],
                         env=env, capture_output=True, text=True, check=True).stdout
    return {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"] if "real_time" in b}


def parts(name):
    group, contender, *rest = name.split("/")
    return group, contender, "/".join(rest)


def main():
    before_dir, pairs, case_filter, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    runs = {"before": [], "today": []}
    for pair in range(pairs):
        for side in ("before", "today") if pair % 2 == 0 else ("today", "before"):
            times = {}
            for program in programs:
                times.update(run(program, case_filter, before_dir if side == "before" else None))
            runs[side].append(times)
    names = list(runs["today"][0])
    print("| case | before | today | today ÷ before (pairs) | ours ÷ peer before | ours ÷ peer today |")
    print("|---|---|---|---|---|---|")
    for name in names:
        medians = [statistics.median(r[name] for r in runs[side]) for side in ("before", "today")]
        pair_ratio = statistics.median(t[name] / b[name] for t, b in zip(runs["today"], runs["before"]))
        group, contender, arg = parts(name)
        versus = ["", ""]
        if contender.startswith("Utl"):
            peers = [n for n in names if parts(n)[0] == group and parts(n)[2] == arg
                     and not parts(n)[1].startswith("Utl")]
            for k, side in enumerate(("before", "today")):
                versus[k] = ", ".join(f"{statistics.median(r[name] / r[p] for r in runs[side]):.2f} ({parts(p)[1]})"
                                      for p in peers)
        print(f"| {name} | {medians[0]:.1f} ns | {medians[1]:.1f} ns | {pair_ratio:.2f} | {versus[0]} | {versus[1]} |")


main()
