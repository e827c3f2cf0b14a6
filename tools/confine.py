"""Confines this process, already in a mount namespace of its own, so that a
wrong library cannot write outside one directory tree.

Every mount becomes read-only; the tree is writable, and /tmp, /var/tmp and
/dev/shm are directories inside it. Root's privileges do not help a program
past this: it would have to remount, which no library code does. Run under
`unshare --mount --propagation private`, so nothing here reaches the host.
"""

import errno
import os
import subprocess


def mount(*arguments):
    subprocess.run(["mount", *arguments], check=True)


def mount_points():
    points = []
    with open("/proc/self/mountinfo") as table:
        for line in table:
            fields = line.split()
            point = fields[4].encode().decode("unicode_escape")
            points.append((point, "ro" in fields[5].split(",")))
    return points


def confine(writable, scratch_of):
    """Leaves writable (and the scratch directories inside it) as the only
    places this process and its children can change."""
    os.makedirs(writable, exist_ok=True)
    mount("--make-rprivate", "/")
    mount("--bind", writable, writable)
    scratch = {point: scratch_of(point) for point in ("/tmp", "/var/tmp", "/dev/shm")}
    for directory in scratch.values():
        os.makedirs(directory, exist_ok=True)
    for point, read_only in reversed(mount_points()):
        if read_only or point == writable or point.startswith(writable + "/"):
            continue
        mount("-o", "remount,bind,ro", point)
    for point, directory in scratch.items():
        if os.path.isdir(point):
            mount("--bind", directory, point)
    prove_confined(writable)


def prove_confined(writable):
    for place in ("/", os.path.dirname(writable), os.path.expanduser("~")):
        probe = os.path.join(place, f".confinement-probe-{os.getpid()}")
        try:
            os.close(os.open(probe, os.O_CREAT | os.O_WRONLY, 0o600))
        except OSError as error:
            if error.errno in (errno.EROFS, errno.ENOENT):
                continue
            raise
        os.unlink(probe)
        raise SystemExit(f"confinement failed: {place} is still writable")
    for place in (writable, "/tmp"):
        probe = os.path.join(place, f".confinement-probe-{os.getpid()}")
        os.close(os.open(probe, os.O_CREAT | os.O_WRONLY, 0o600))
        os.unlink(probe)
