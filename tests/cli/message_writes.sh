#!/bin/bash
# Each message of the tool reaches stderr in one write of the system, so
# that the messages of runs that share a stderr cannot mix within a line:
# the tool is traced with strace, and one of its writes must carry the
# whole message (the usage error with its Try line). Under Wine and
# qemu-user the emulator's own write carries it, on a descriptor of its own.
# Usage: message_writes.sh TOOL [EMULATOR [EMULATOR_ARG...]]
set -u
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
emulator=("${@:2}")
if ! command -v strace >/dev/null; then
    echo "SKIP: strace is not installed (apt-get install strace)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
if ! strace -qq -o /dev/null true 2>strace.err; then
    echo "SKIP: strace cannot trace here: $(head -n 1 strace.err)"
    exit 77
fi
# LeakSanitizer does not run under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export LC_ALL=C

failures=0
# ARGS|the whole of stderr, printf %b escapes, without the CRs of Windows
while IFS='|' read -r args want; do
    eval "set -- $args"
    # stderr a pipe, as where runs share one: Windows' runtime writes a
    # pipe otherwise than a file.
    got=$(strace -f -qq -xx -s 65536 -e trace=write -o trace "${emulator[@]}" "$tool" "$@" \
        2>&1 >/dev/null | tr -d '\r')
    want=$(printf '%b' "$want")
    if [ "$got" != "$want" ]; then
        echo "FAIL: morvex $args: stderr '$got', expected '$want'"
        failures=$((failures + 1))
        continue
    fi
    # The writes that start a message: Wine's server talks through writes too.
    whole=no
    starts=0
    while IFS= read -r data; do
        starts=$((starts + 1))
        [ "$(printf '%b' "$data" | tr -d '\r')" = "$want" ] && whole=yes
    done < <(sed -n 's/.*write([0-9]*, "\(\\x6d\\x6f\\x72\\x76\\x65\\x78.*\)", [0-9]*) *= [0-9]*$/\1/p' trace)
    if [ "$whole" = no ]; then
        echo "FAIL: morvex $args: no one write holds the message ($starts writes start with 'morvex')"
        failures=$((failures + 1))
    fi
done <<'CASES'
crc missing|morvex crc: cannot read 'missing': No such file or directory
crc $'--bo\tgus'|morvex crc: unrecognized option '--bo\\tgus'\nTry 'morvex crc --help' for more information.
crc --bogus|morvex crc: unrecognized option '--bogus'\nTry 'morvex crc --help' for more information.
--bogus|morvex: unrecognized option '--bogus'\nTry 'morvex --help' for more information.
CASES

if [ "$failures" -ne 0 ]; then
    echo "$failures failing case(s)"
    exit 1
fi
