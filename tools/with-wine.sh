#!/bin/sh
# Runs a command with Wine set up for the Windows build: a prefix inside the
# build tree, made once before anything runs, and one wineserver kept alive
# for the whole command (stopped again whatever the command does), so that
# each Windows process starts in milliseconds instead of seconds.
# Usage: with-wine.sh BUILD_DIR COMMAND [ARG...]
set -u
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init </dev/null >/dev/null 2>&1 || { echo "wineboot failed" >&2; exit 1; }
fi
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null; wineserver -w' EXIT INT TERM
# The first program starts Wine's own services, which live as long as the
# server; start them here, so that they hold none of the command's pipes.
wine cmd /c exit </dev/null >/dev/null 2>&1
"$@"
