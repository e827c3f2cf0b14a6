#!/usr/bin/env python3
"""Turns the JSON output of the benchmark programs into one Markdown table.

Benchmark names read Group/Contender[/arguments]. Where a case ran several
times, its median stands for it. Within a group, the
contender whose name starts with Utl is ours; each other contender's row
shows the ratio of our time to its time for the same arguments, so that a
ratio of 1.0 or less means we are at least as fast. Files named *.linux.json
and *.wine.json give the two columns of figures.
"""
import json
import sys
from collections import OrderedDict

PLATFORMS = ("linux", "wine")
KNOWN_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time",
    "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "big_o",
    "cpu_coefficient", "real_coefficient", "rms", "bytes_per_second",
    "items_per_second", "label", "error_occurred", "error_message",
}
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def duration(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale * 10:
            return f"{ns / scale:.3g} {unit}" if ns < scale * 1000 else f"{ns / scale:.0f} {unit}"
    return f"{ns:.3g} ns" if ns < 1000 else f"{ns:.0f} ns"


def split_name(run_name):
    parts = [p for p in run_name.split("/")
             if p != "real_time" and not p.startswith("repeats:")]
    group = parts[0]
    contender = parts[1] if len(parts) > 1 else ""
    arguments = "/".join(parts[2:])
    return group, contender, arguments


def load(paths):
    # rows[(group, contender, arguments)][platform] = entry
    rows = OrderedDict()
    for path in paths:
        platform = next((p for p in PLATFORMS if path.endswith(f".{p}.json")), None)
        if platform is None:
            continue
        with open(path) as f:
            data = json.load(f)
        for entry in data.get("benchmarks", []):
            run_name = entry.get("run_name", entry["name"])
            key = split_name(run_name)
            if entry.get("run_type") == "aggregate":
                aggregate = entry.get("aggregate_name")
                if aggregate == "median":
                    rows.setdefault(key, {})[platform] = entry
                    continue
                if aggregate not in ("BigO", "RMS"):
                    continue
                key = (key[0], key[1], "growth")
                rows.setdefault(key, {}).setdefault(platform, {})[aggregate] = entry
                continue
            rows.setdefault(key, {})[platform] = entry
    return rows


def time_ns(entry):
    return entry["real_time"] * TO_NS[entry["time_unit"]]


def figure(entry):
    if entry is None:
        return ""
    if "BigO" in entry or "RMS" in entry:
        big_o = entry.get("BigO", {})
        rms = entry.get("RMS", {})
        text = f"O({big_o.get('big_o', '?')})"
        if "real_coefficient" in big_o:
            text += f" {big_o['real_coefficient'] * TO_NS[big_o['time_unit']]:.3g} ns/N"
        if "rms" in rms:
            text += f", fit off by {rms['rms'] * 100:.0f}%"
        return text
    if entry.get("error_occurred"):
        return "failed: " + entry.get("error_message", "")
    text = duration(time_ns(entry))
    if "bytes_per_second" in entry and entry["bytes_per_second"] > 0:
        text += f" ({1e9 / entry['bytes_per_second']:.3g} ns/byte)"
    if "items_per_second" in entry and entry["items_per_second"] > 0:
        text += f" ({duration(1e9 / entry['items_per_second'])} each)"
    return text


def counters(entry):
    if entry is None or "BigO" in entry or "RMS" in entry:
        return []
    return [f"{k}={v:.4g}" for k, v in entry.items()
            if k not in KNOWN_KEYS and isinstance(v, (int, float))]


def ratio(rows, key, platform):
    group, contender, arguments = key
    if contender.startswith("Utl") or arguments == "growth":
        return ""
    ours = [k for k in rows if k[0] == group and k[2] == arguments and k[1].startswith("Utl")]
    if not ours:
        return ""
    mine = rows[ours[0]].get(platform)
    theirs = rows[key].get(platform)
    if not mine or not theirs or mine.get("error_occurred") or theirs.get("error_occurred"):
        return ""
    return f"{time_ns(mine) / time_ns(theirs):.2f}"


def main(paths):
    rows = load(paths)
    present = [p for p in PLATFORMS if any(p in r for r in rows.values())]
    header = ["benchmark", "contender", "input"]
    for platform in present:
        label = "Linux" if platform == "linux" else "Wine"
        header += [f"{label} time per call", f"{label} ours ÷ this"]
    header.append("counters (Linux; Wine)")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for key, by_platform in rows.items():
        cells = list(key)
        for platform in present:
            cells += [figure(by_platform.get(platform)), ratio(rows, key, platform)]
        notes = ["; ".join(counters(by_platform.get(p))) for p in present]
        cells.append(" | ".join(n for n in notes if n).replace("|", ";"))
        print("| " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main(sys.argv[1:])
