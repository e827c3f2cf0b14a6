#!/bin/sh
# Runs a Windows program under Wine with the Windows version that Wine shows
# it set to VERSION (Wine's per-program AppDefaults), and takes the setting
# away again when the program ends, whatever its end: the registry belongs to
# the whole prefix, which other tests share.
# Usage: as_windows_version.sh VERSION PROGRAM [ARG...]
set -u
version=$1
program=$2
shift 2
key="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$program")"
wine reg add "$key" /v Version /d "$version" /f >/dev/null || exit 1
trap 'wine reg delete "$key" /f >/dev/null' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
wine "$program" "$@"
