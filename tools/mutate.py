#!/usr/bin/env python3
"""Mutation score of the native suite over src/ (make mutate).

Draws mutants of the sources the Linux build compiles with a fixed seed,
builds each one incrementally and runs the native suite on it; a mutant
that survives runs again under AddressSanitizer, which kills those whose
fault is a stray access that the answers do not show. Prints the score per
file and every survivor, so each can be judged: a case that tells it apart,
or a mutant that cannot change behaviour.

Each worker has its own copy of the tree, mounted at one path in a mount
namespace of its own, in which everything but that tree is read-only: a
mutant that sends the library's writes elsewhere (a directory made at the
file-system root) fails there instead of changing the machine.

Usage: mutate.py [--seed N] [--count N] [--jobs N] [SOURCE...]
"""

import argparse
import collections
import json
import os
import queue
import random
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import confine  # noqa: E402
import mutants  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AREA = os.path.join(REPO, "build", "mutate")
TREE = os.path.join(AREA, "tree")
BUILDS = ("linux", "linux-asan")
CHUNK = 6


def run(command, timeout=None, cwd=TREE):
    try:
        return subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=timeout).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def tracked_files():
    listing = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=REPO,
                             check=True, capture_output=True).stdout.decode()
    return [path for path in listing.split("\0")
            if path and not path.startswith("build/") and os.path.isfile(os.path.join(REPO, path))]


def sync_tree():
    """The tree as the working copy has it; unchanged files keep their
    times, so the builds in the tree stay incremental. A changed file is
    given the time of its copy: the working copy's own time may be older
    than objects an earlier run built, which would then be kept."""
    wanted = set(tracked_files())
    for path in wanted:
        source, target = os.path.join(REPO, path), os.path.join(TREE, path)
        with open(source, "rb") as f:
            content = f.read()
        if os.path.isfile(target):
            with open(target, "rb") as f:
                if f.read() == content:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        shutil.copymode(source, target)
    for root, directories, files in os.walk(TREE):
        directories[:] = [d for d in directories if os.path.relpath(os.path.join(root, d), TREE) not in
                          ("build", "scratch")]
        for name in files:
            path = os.path.relpath(os.path.join(root, name), TREE)
            if path not in wanted:
                os.unlink(os.path.join(TREE, path))


def natively_built_sources():
    """src/ files the Linux build compiles: its objects, and every header."""
    objects = set()
    for root, _, files in os.walk(os.path.join(TREE, "build", "linux", "src")):
        for name in files:
            if name.endswith(".cpp.o"):
                objects.add(name[:-2])
    sources = []
    for path in tracked_files():
        if not path.startswith("src/"):
            continue
        if path.endswith(".h") or (path.endswith(".cpp") and os.path.basename(path) in objects):
            sources.append(path)
    return sorted(sources)


def draw(sources, seed, count):
    """count mutants spread over the sources by their share of all
    candidates, at least a few in each."""
    candidates = {}
    for path in sources:
        with open(os.path.join(TREE, path)) as f:
            found = mutants.mutants_of(path, f.read())
        if found:
            candidates[path] = found
    total = sum(len(found) for found in candidates.values())
    chosen = []
    generator = random.Random(seed)
    for path in sorted(candidates):
        found = candidates[path]
        share = max(min(len(found), 4), round(count * len(found) / total))
        chosen.extend(sorted(generator.sample(found, min(share, len(found))),
                             key=lambda m: m.offset))
    return chosen


def scratch_of(point):
    return os.path.join(TREE, "scratch", point.strip("/").replace("/", "_"))


def build(preset):
    return run(["cmake", "--build", f"build/{preset}", "-j", "1"], timeout=900)


def suite_passes(preset):
    """The suite as make check runs it (the preset's environment and test
    timeouts), one test at a time, up to the first failure."""
    return run(["ctest", "--preset", preset, "-j", "1", "--stop-on-failure", "-Q"], timeout=3600)


def verdict():
    """What the suites say of the tree as it stands."""
    if not build("linux"):
        return "unbuilt"
    if not suite_passes("linux"):
        return "killed"
    if not build("linux-asan"):
        return "unbuilt"
    if not suite_passes("linux-asan"):
        return "killed by asan"
    return "survived"


def worker(plan_file):
    """Runs inside the worker's namespace: reads mutant numbers on stdin,
    answers one verdict per line."""
    confine.confine(TREE, scratch_of)
    os.environ["HOME"] = scratch_of("/tmp")
    with open(plan_file) as f:
        plan = [mutants.Mutant(**entry) for entry in json.load(f)]
    # The unchanged tree must pass in this same confinement, or no verdict means anything.
    print(verdict(), flush=True)
    originals = {}
    changed = None
    for line in sys.stdin:
        mutant = plan[int(line)]
        path = os.path.join(TREE, mutant.file)
        if mutant.file not in originals:
            with open(path) as f:
                originals[mutant.file] = f.read()
        if changed and changed != mutant.file:
            with open(os.path.join(TREE, changed), "w") as f:
                f.write(originals[changed])
        with open(path, "w") as f:
            f.write(mutant.apply(originals[mutant.file]))
        changed = mutant.file
        print(verdict(), flush=True)
    if changed:
        with open(os.path.join(TREE, changed), "w") as f:
            f.write(originals[changed])


def prepare(jobs):
    os.makedirs(TREE, exist_ok=True)
    sync_tree()
    for preset in BUILDS:
        for command in (["cmake", "--preset", preset],
                        ["cmake", "--build", "--preset", preset, "-j", str(jobs)]):
            done = subprocess.run(command, cwd=TREE, capture_output=True, text=True)
            if done.returncode != 0:
                raise SystemExit(f"{' '.join(command)} failed in {TREE}:\n{done.stdout}{done.stderr}")


def start_worker(number, plan_file):
    """A copy of the tree, seen at the tree's own path inside the worker's
    namespace, so the copied builds stay valid."""
    copy = os.path.join(AREA, f"worker{number}")
    if os.path.exists(copy):
        shutil.rmtree(copy)
    subprocess.run(["cp", "-a", TREE, copy], check=True)
    script = (f"mount --bind {copy} {TREE} && "
              f"exec {sys.executable} {os.path.abspath(__file__)} --worker {plan_file}")
    return subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", script],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, cwd=TREE)


def source(mutant):
    with open(os.path.join(TREE, mutant.file)) as f:
        return f.read()


def original(mutant):
    """The text the mutant replaces, with the lines around it, so a later
    run can tell whether the mutant still stands for the same change."""
    text = source(mutant)
    start = text.rfind("\n", 0, mutant.offset) + 1
    end = text.find("\n", mutant.offset + mutant.length)
    return text[start:end if end >= 0 else len(text)]


def describe(mutant):
    text = source(mutant)
    replaced = text[mutant.offset:mutant.offset + mutant.length]
    return f"{mutant.file}:{mutant.line(text)}: {mutant.kind}: {replaced!r} -> {mutant.replacement!r}"


def earlier_survivors(verdicts_file):
    with open(verdicts_file) as f:
        earlier = json.load(f)
    plan = []
    for entry in earlier:
        if entry["verdict"] != "survived":
            continue
        mutant = mutants.Mutant(**{key: entry[key] for key in
                                   ("file", "offset", "length", "replacement", "kind")})
        if os.path.isfile(os.path.join(TREE, mutant.file)) and original(mutant) == entry["original"]:
            plan.append(mutant)
    return plan


def report(plan, verdicts):
    per_file = collections.defaultdict(collections.Counter)
    for mutant, said in zip(plan, verdicts):
        per_file[mutant.file][said] += 1
    print(f"{'file':<36} {'mutants':>7} {'built':>5} {'killed':>6} {'asan':>4} {'alive':>5} {'score':>6}")
    total = collections.Counter()
    for path in sorted(per_file):
        counts = per_file[path]
        total.update(counts)
        print(row(path, counts))
    print(row("all", total))
    print("\nSurvivors:")
    for mutant, said in zip(plan, verdicts):
        if said == "survived":
            print("  " + describe(mutant))


def row(name, counts):
    built = sum(counts.values()) - counts["unbuilt"]
    killed = counts["killed"] + counts["killed by asan"]
    score = f"{100.0 * killed / built:.1f}%" if built else "-"
    return (f"{name:<36} {sum(counts.values()):>7} {built:>5} {counts['killed']:>6} "
            f"{counts['killed by asan']:>4} {counts['survived']:>5} {score:>6}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=17)
    parser.add_argument("--count", type=int, default=700, help="mutants over all sources")
    parser.add_argument("--jobs", type=int, default=6, help="mutants built and tested at once")
    parser.add_argument("--again", metavar="VERDICTS",
                        help="only the survivors of an earlier run (its verdicts.json) whose source "
                             "text is still the same")
    parser.add_argument("--worker", help=argparse.SUPPRESS)
    parser.add_argument("sources", nargs="*", help="src/ files to mutate (all by default)")
    arguments = parser.parse_args()
    if arguments.worker:
        return worker(arguments.worker)
    if os.geteuid() != 0:
        raise SystemExit("mutate.py needs root for the mount namespace that confines the suite")

    prepare(arguments.jobs)
    if arguments.again:
        plan = earlier_survivors(arguments.again)
    else:
        plan = draw(natively_built_sources(), arguments.seed, arguments.count)
    if arguments.sources:
        # The draw is over all sources either way, so a file's mutants are
        # the same whichever files are asked for.
        unknown = set(arguments.sources) - set(natively_built_sources())
        if unknown:
            raise SystemExit(f"not a source of the Linux build: {' '.join(sorted(unknown))}")
        plan = [m for m in plan if m.file in arguments.sources]
    plan_file = os.path.join(AREA, "plan.json")
    with open(plan_file, "w") as f:
        json.dump([m.__dict__ for m in plan], f)

    pending = queue.Queue()
    for start in range(0, len(plan), CHUNK):
        chunk = [i for i in range(start, min(start + CHUNK, len(plan)))]
        pending.put(chunk)
    verdicts = [None] * len(plan)
    started = time.monotonic()

    failed_baselines = []
    # Each verdict as it comes, for a look at a run that is still going.
    progress_file = os.path.join(AREA, "progress.txt")
    open(progress_file, "w").close()
    lock = threading.Lock()

    def serve(number):
        process = start_worker(number, plan_file)
        if process.stdout.readline().strip() != "survived":
            failed_baselines.append(number)
            process.kill()
            while not pending.empty():
                pending.get_nowait()
            return
        while True:
            try:
                chunk = pending.get_nowait()
            except queue.Empty:
                break
            for index in chunk:
                process.stdin.write(f"{index}\n")
                process.stdin.flush()
                verdicts[index] = process.stdout.readline().strip() or "unbuilt"
                with lock, open(progress_file, "a") as progress:
                    progress.write(f"{verdicts[index]}: {describe(plan[index])}\n")
                done = sum(v is not None for v in verdicts)
                print(f"\r{done}/{len(plan)} mutants, {time.monotonic() - started:.0f} s",
                      end="", file=sys.stderr, flush=True)
        process.stdin.close()
        process.wait()

    threads = [threading.Thread(target=serve, args=(n,)) for n in range(1, arguments.jobs + 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    print(file=sys.stderr)
    if failed_baselines:
        raise SystemExit("the suite fails on the unchanged tree: no score")
    with open(os.path.join(AREA, "verdicts.json"), "w") as f:
        json.dump([{**m.__dict__, "verdict": v, "where": describe(m), "original": original(m)}
                   for m, v in zip(plan, verdicts)], f, indent=1)
    report(plan, verdicts)


if __name__ == "__main__":
    main()
