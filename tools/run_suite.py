#!/usr/bin/env python3
"""Runs ctest with the arguments given, then says how many tests skipped
and why, so that a suite that reports "100% tests passed" cannot hide what
it did not try: the tests that ctest did not run, and the GoogleTest cases
that skipped inside a test that passed (one test that runs a group of
cases). A reason is the text of GTEST_SKIP or a script's "SKIP: " line.
The exit status is ctest's.

Usage: run_suite.py CTEST_ARGUMENT...
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def skip_reasons(output):
    """The reasons that an output gives for its skips, in order, once each."""
    reasons = []
    lines = output.splitlines()
    for number, line in enumerate(lines):
        if line.startswith("SKIP: "):
            reasons.append(line[len("SKIP: "):].strip())
        elif line.endswith(": Skipped"):
            text = []
            for following in lines[number + 1:]:
                if not following.strip() or following.startswith("[  SKIPPED ]"):
                    break
                text.append(following.strip())
            reasons.append(" ".join(text) or "no reason given")
    return list(dict.fromkeys(reasons))


def skipped_cases(output):
    """The GoogleTest cases that an output reports as skipped."""
    # A case's own line ends in its time; the list in the summary does not.
    return [line for line in output.splitlines()
            if line.startswith("[  SKIPPED ] ") and line.endswith(" ms)")]


def summary(suite, junit):
    tests = ElementTree.parse(junit).getroot().iter("testcase")
    lines, total, skipped, inside = [], 0, 0, 0
    for test in tests:
        total += 1
        output = test.findtext("system-out") or ""
        reasons = "; ".join(skip_reasons(output)) or "no reason given"
        if test.get("status") == "notrun":
            skipped += 1
            lines.append(f"  {test.get('name')}: {reasons}")
        elif test.get("status") == "run" and skipped_cases(output):
            count = len(skipped_cases(output))
            inside += count
            lines.append(f"  {test.get('name')}: {count} of its cases skipped: {reasons}")
    # Suites that make runs side by side print their summaries among each other's.
    head = f"{suite}: {skipped} of {total} tests skipped"
    if inside:
        head += f", and {inside} cases inside tests that passed"
    return "\n".join([head + (":" if lines else "")] + lines)


def main():
    handle, junit = tempfile.mkstemp(suffix=".xml")
    os.close(handle)
    try:
        status = subprocess.call(["ctest", *sys.argv[1:], "--output-junit", junit])
        arguments = sys.argv[1:]
        suite = arguments[arguments.index("--preset") + 1] if "--preset" in arguments[:-1] else "ctest"
        if os.path.getsize(junit) > 0:
            print(summary(suite, junit), flush=True)
    finally:
        os.unlink(junit)
    return status


if __name__ == "__main__":
    sys.exit(main())
