#!/bin/bash
# Runs one table of morvex command cases in a fresh empty directory.
# Usage: run.sh CASES_FILE TOOL [EMULATOR [EMULATOR_ARG...]]
# A cases file is a list of calls:
#   expect STATUS STDOUT ARG...   the tool, given ARG..., exits with STATUS and
#                                 prints STDOUT (printf %b escapes; each line
#                                 ends in \n; {any} for any output); stderr is
#                                 empty on status 0, on status 2 one line and
#                                 then "Try 'morvex ... --help' for more
#                                 information.", else lines that name the tool
#   stderr_has TEXT               the last call's stderr holds TEXT
#   expect_help COMMAND [ARG...]  COMMAND ARG... --help prints its usage and exits 0
#   expect_unwritable PRINTS ARG...  with stdout on /dev/full, and then closed,
#                                 the call exits 1 with one line "write error:
#                                 REASON" when PRINTS is yes; 0 and nothing on
#                                 stderr when it is no
# A call reads the stdin of the expect line (expect ... <file).
# Windows builds run under EMULATOR (Wine; their CR LF line ends are read as
# LF), cross-built Linux ones under qemu-user.
set -u
cases=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
emulator=("${@:3}")
# For the cases: set when the tool is a Windows build.
windows=
[ "${emulator[0]:-}" = wine ] && windows=yes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
last_stderr=
last_call=

run_tool() {
    "${emulator[@]}" "$tool" "$@"
}

# run_recorded ARG...: the call with its stdout and stderr in files. Wine,
# on a loaded machine, now and then fails to start the program at all
# ("Application could not be started", on stdout); that is no answer of
# the tool's, so the call is made again, up to three times in all.
run_recorded() {
    local try rc
    for try in 1 2 3; do
        run_tool "$@" >"$work/.stdout" 2>"$work/.stderr"
        rc=$?
        if [ -z "$windows" ] || [ "$rc" -eq 0 ] ||
            ! grep -q '^Application could not be started' "$work/.stdout"; then
            break
        fi
    done
    return "$rc"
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
    # Files, not a pipe: with the caller's stdin closed a pipe could take
    # descriptor 0, and the tool would read its own output.
    run_recorded "$@"
    rc=$?
    got=$(tr -d '\r' <"$work/.stdout")
    read_stderr
    want=$(printf '%b' "$want")
    # Command substitution drops the final newlines of both sides alike.
    want=$(printf '%s' "$want")
    got=$(printf '%s' "$got")
    [ "$rc" = "$status" ] || fail "exit status $rc, expected $status (stderr: $last_stderr)"
    [ "$want" = '{any}' ] || [ "$got" = "$want" ] || fail "stdout '$got', expected '$want'"
    check_stderr "$rc"
}

# check_stderr STATUS: the last call's stderr is as a call with STATUS
# must leave it.
check_stderr() {
    local lines
    lines=$(printf '%s' "$last_stderr" | grep -c '')
    case $1 in
        0) [ "$lines" -eq 0 ] || fail "stderr on success: $last_stderr" ;;
        2) [ "$lines" -eq 2 ] && printf '%s\n' "$last_stderr" | sed -n 2p |
               grep -qx "Try 'morvex[a-z ]* --help' for more information\." ||
               fail "a usage error needs one line, then the Try line, got: $last_stderr"
           printf '%s\n' "$last_stderr" | head -n 1 | grep -q '^morvex' ||
               fail "stderr line without the tool's name: $last_stderr" ;;
        *) printf '%s\n' "$last_stderr" | grep -qv '^morvex\|^$' && fail "stderr line without the tool's name: $last_stderr" ;;
    esac
}

# read_stderr: the last call's stderr without Wine's own notes (a volume
# it cannot read, say), which are not the tool's.
read_stderr() {
    last_stderr=$(tr -d '\r' <"$work/.stderr" | { if [ -n "$windows" ]; then grep -v '^wine: '; else cat; fi; })
}

expect_unwritable() {
    local prints=$1 rc
    shift
    for target in /dev/full closed; do
        last_call="$* >$target"
        if [ "$target" = closed ]; then
            run_tool "$@" >&- 2>"$work/.stderr"
        else
            run_tool "$@" >"$target" 2>"$work/.stderr"
        fi
        rc=$?
        read_stderr
        if [ "$prints" = no ]; then
            [ "$rc" = 0 ] || fail "exit status $rc, expected 0 (stderr: $last_stderr)"
            check_stderr 0
            continue
        fi
        [ "$rc" = 1 ] || fail "exit status $rc, expected 1 (stderr: $last_stderr)"
        [ "$(printf '%s' "$last_stderr" | grep -c '')" -eq 1 ] || fail "one stderr line expected: $last_stderr"
        case $last_stderr in
            "morvex"*": write error: "?*) ;;
            *) fail "no write error with its reason: $last_stderr" ;;
        esac
    done
}

stderr_has() {
    case $last_stderr in
        *"$1"*) ;;
        *) fail "stderr '$last_stderr' does not mention '$1'" ;;
    esac
}

expect_help() {
    last_call="$* --help"
    local got rc
    got=$(run_tool "$@" --help 2>"$work/.stderr")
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
