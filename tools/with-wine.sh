#!/bin/sh
# Runs a command with Wine set up in the prefix given: the prefix made once,
# and one wineserver of its own kept alive for the whole command (stopped
# again whatever the command does), so that each Windows process starts in
# milliseconds instead of seconds.
# A prefix serves one command at a time. Its server is shared by every Wine
# process that uses the prefix, and each such process rewrites the prefix's
# locale settings from its own environment as it starts; so a lock file
# beside the prefix is held from before the prefix is made until its server
# has stopped, and a second command on the same prefix waits for it.
# A new prefix is a copy of a template beside it, made once (also under a
# lock): its DLL folders, more than nine tenths of a prefix, are hard links
# to the template's, which Wine only reads; every other file, the registry
# above all, which Wine rewrites in place, is a copy of its own.
# Usage: with-wine.sh PREFIX COMMAND [ARG...]
# (WINEARCH=win64 in the environment makes a 64-bit prefix.)
set -u
mkdir -p "$1" || exit 1
prefix=$(cd "$1" && pwd)
shift
export WINEPREFIX="$prefix"
export WINEARCH="${WINEARCH:-win32}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Only this script holds the lock's descriptor (every child gets 9>&-): a
# Windows program that outlives the command must not keep the prefix locked.
exec 9>"$prefix.lock"
flock 9
trap 'wineserver -k 2>/dev/null; wineserver -w' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# A server still running here was left by a command that was killed: no one
# else can be using it while the lock is held.
wineserver -k 2>/dev/null
wineserver -w
if [ ! -f "$prefix/system.reg" ]; then
    template="$(dirname "$prefix")/template-$WINEARCH"
    (
        exec 8>"$template.lock"
        flock 8
        [ -f "$template/system.reg" ] && exit 0
        rm -rf "$template"
        mkdir -p "$template"
        export WINEPREFIX="$template"
        # The server writes the registry out when it stops.
        wineserver -p 8>&- 9>&- &&
            wineboot --init </dev/null >/dev/null 2>&1 8>&- 9>&-
        booted=$?
        wineserver -k 2>/dev/null
        wineserver -w
        exit $booted
    ) || { echo "wineboot failed" >&2; exit 1; }
    rm -rf "$prefix"
    cp -al "$template" "$prefix" || exit 1
    find "$prefix" -type f -links +1 ! -path '*/windows/system32/*' \
        ! -path '*/windows/syswow64/*' ! -path '*/windows/winsxs/*' |
        while IFS= read -r file; do
            cp -p "$file" "$file.own" && mv "$file.own" "$file" || exit 1
        done || exit 1
fi
wineserver -p 9>&- || { echo "wineserver failed to start" >&2; exit 1; }
# The first program starts Wine's own services, which live as long as the
# server; start them here, so that they hold none of the command's pipes.
wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
"$@" 9>&-
