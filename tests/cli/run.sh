#!/bin/bash
# Runs one table of morvex command cases in a fresh empty directory.
# Usage: run.sh CASES_FILE TOOL [EMULATOR]
# A cases file is a list of calls:
#   expect STATUS STDOUT ARG...   the tool, given ARG..., exits with STATUS and
#                                 prints STDOUT (printf %b escapes; each line
#                                 ends in \n); stderr is empty on status 0, one
#                                 line on status 2, and every line of it names
#                                 the tool
#   stderr_has TEXT               the last call's stderr holds TEXT
#   expect_help COMMAND           COMMAND --help prints its usage and exits 0
# Windows builds run under EMULATOR; their CR LF line ends are read as LF.
set -u
cases=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
emulator=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
last_stderr=
last_call=

run_tool() {
    if [ -n "$emulator" ]; then
        "$emulator" "$tool" "$@"
    else
        "$tool" "$@"
    fi
}

fail() {
    echo "FAIL: morvex $last_call: $*"
    failures=$((failures + 1))
}

expect() {
    local status=$1 want=$2
    shift 2
    last_call="$*"
    local got rc
    got=$(run_tool "$@" 2>"$work/.stderr"; echo "rc=$?")
    rc=${got##*rc=}
    got=${got%rc=*}
    got=$(printf '%s' "$got" | tr -d '\r')
    # Wine's own notes (a volume it cannot read, say) are not the tool's.
    last_stderr=$(tr -d '\r' <"$work/.stderr" | { if [ -n "$emulator" ]; then grep -v '^wine: '; else cat; fi; })
    want=$(printf '%b' "$want")
    # Command substitution drops the final newlines of both sides alike.
    want=$(printf '%s' "$want")
    got=$(printf '%s' "$got")
    [ "$rc" = "$status" ] || fail "exit status $rc, expected $status (stderr: $last_stderr)"
    [ "$got" = "$want" ] || fail "stdout '$got', expected '$want'"
    local lines
    lines=$(printf '%s' "$last_stderr" | grep -c '')
    case $rc in
        0) [ "$lines" -eq 0 ] || fail "stderr on success: $last_stderr" ;;
        2) [ "$lines" -eq 1 ] || fail "usage error needs one stderr line, got: $last_stderr" ;;
        *) printf '%s\n' "$last_stderr" | grep -qv '^morvex\|^$' && fail "stderr line without the tool's name: $last_stderr" ;;
    esac
}

stderr_has() {
    case $last_stderr in
        *"$1"*) ;;
        *) fail "stderr '$last_stderr' does not mention '$1'" ;;
    esac
}

expect_help() {
    last_call="$1 --help"
    local got rc
    got=$(run_tool "$1" --help 2>"$work/.stderr")
    rc=$?
    got=$(printf '%s' "$got" | tr -d '\r')
    [ "$rc" = 0 ] || fail "exit status $rc"
    case $got in
        "Usage: morvex $1"*) ;;
        *) fail "help does not start with its usage: $got" ;;
    esac
    [ -s "$work/.stderr" ] && fail "stderr: $(cat "$work/.stderr")"
}

. "$cases"

if [ "$failures" -ne 0 ]; then
    echo "$failures failing case(s) in $(basename "$cases")"
    exit 1
fi
