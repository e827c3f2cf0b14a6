#!/bin/sh
# Volumes of known size: tmpfs mounts of exactly 3 GiB and 5 GiB at DIR/3g
# and DIR/5g for the free-space tests, and of 1 MiB at DIR/1m for copies
# that run out of room, each with an empty file "mounted" (an empty file
# takes no block) that tells the tests the mount is there.
# Mounting needs root; a refusal is reported and is no failure: the tests
# then say that they could not run.
# Usage: volumes.sh mount|unmount DIR
set -u
action=$1
dir=$2
for size in 1m 3g 5g; do
    point="$dir/$size"
    if mountpoint -q "$point" 2>/dev/null; then
        umount "$point" || echo "could not unmount $point"
    fi
    [ "$action" = mount ] || { rmdir "$point" 2>/dev/null; continue; }
    mkdir -p "$point"
    if mount -t tmpfs -o "size=$size,mode=0777" morvex-volume "$point" 2>/dev/null; then
        : >"$point/mounted"
    else
        echo "tmpfs of $size refused at $point: the tests on it will not run"
    fi
done
[ "$action" = mount ] || rmdir "$dir" 2>/dev/null
exit 0
