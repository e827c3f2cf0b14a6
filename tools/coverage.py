#!/usr/bin/env python3
"""Line and branch coverage of src/ by a suite (make coverage, make coverage-win32).

Usage: coverage.py BUILD_DIR [GCOV]
Reads what the suite left in BUILD_DIR (a build with --coverage whose tests
have run), prints one row per file of src/ and writes the annotated sources
to BUILD_DIR/coverage/index.html, where each branch that no test reaches
is marked. GCOV is the gcov of the compiler that made the build (gcov for
the native one).
"""

import json
import os
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    build = os.path.abspath(sys.argv[1])
    gcov = sys.argv[2] if len(sys.argv) > 2 else "gcov"
    report = os.path.join(build, "coverage")
    os.makedirs(report, exist_ok=True)
    summary = os.path.join(report, "summary.json")
    # Only the folders of the objects: a Windows build keeps Wine prefixes
    # beside them, whose z: drive leads to the whole file system.
    objects = [os.path.join(build, folder) for folder in ("src", "tests", "cli")
               if os.path.isdir(os.path.join(build, folder))]
    # The library is built without exceptions; what gcov counts as branches
    # of a throw or of code the compiler proved dead is no choice of ours.
    subprocess.run(["gcovr", "--gcov-executable", gcov, "--root", REPO,
                    "--filter", os.path.join(REPO, "src") + "/", "--object-directory", build,
                    "--exclude-throw-branches", "--exclude-unreachable-branches",
                    "--json-summary", summary, "--html-details", os.path.join(report, "index.html")]
                   + objects, check=True)
    with open(summary) as f:
        files = json.load(f)

    def row(name, lines, line_total, branches, branch_total):
        def share(covered, total):
            return f"{covered:>5}/{total:<5} {100.0 * covered / total:5.1f}%" if total else f"{'-':>18}"
        return f"{name:<40} {share(lines, line_total)}  {share(branches, branch_total)}"

    print(f"{'file':<40} {'lines':<18}  {'branches':<18}")
    for entry in sorted(files["files"], key=lambda e: e["filename"]):
        print(row(entry["filename"], entry["line_covered"], entry["line_total"],
                  entry["branch_covered"], entry["branch_total"]))
    print(row("all", files["line_covered"], files["line_total"],
              files["branch_covered"], files["branch_total"]))
    print(f"\nEach line and branch: {os.path.join(report, 'index.html')}")


if __name__ == "__main__":
    main()
