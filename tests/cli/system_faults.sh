#!/bin/bash
# Makes one system call of the morvex tool fail at a time, with strace's
# fault injection: for every system call that a command of the scenarios
# below makes on its files and on stdout, at its first, a middle and its
# last call. Each fault must give exit status 1 and a message that names the
# injected cause, and leave the directory as the command found it: no
# temporary or partial file, an old destination intact (mkdir may keep the
# directories it made before the fault, as it does on any failure). A fault
# that the command works around (a failed look that the next step answers,
# glibc's fstat for a buffer size) may instead give exit status 0 with the
# whole result of a run without faults, no less; the summary counts these.
# Usage: system_faults.sh TOOL
set -u
. "$(dirname "$0")/strace_setup.sh"
# LeakSanitizer does not run under ptrace; a sanitizer's report must not
# pass for the tool's exit status 1.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:exitcode=66
export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=66
export LC_ALL=C
dir=$base/dir
out=$base/out
mkdir "$base/run" "$out"
trap 'if mountpoint -q "$dir"; then umount "$dir"; fi; rm -rf "$base"' EXIT
# Paths of the tool's own start (the loader, the sanitizer) lie elsewhere.
cd "$base/run" || exit 1

# Faults of the library that this test has found and that are not mended
# yet, "COMMAND SYSCALL|what the message names instead of the cause|why".
# Each must still show, so that a mended one leaves the list.
known_faults=()
declare -A known_seen

# known_fault COMMAND SYSCALL STDERR: true when STDERR shows a listed fault.
known_fault() {
    local entry
    for entry in "${known_faults[@]}"; do
        [ "${entry%%|*}" = "$1 $2" ] || continue
        local rest=${entry#*|}
        case $3 in
            *"${rest%%|*}"*) known_seen[$1 $2]=1; return 0 ;;
        esac
    done
    return 1
}

failures=0
fail() {
    echo "FAIL: morvex $*"
    failures=$((failures + 1))
}

# A disk that fills up is the likely fault of a write; anything else, EIO.
errno_of() {
    case $1 in
        write | pwrite64 | copy_file_range | fallocate) echo ENOSPC ;;
        *) echo EIO ;;
    esac
}
text_of() {
    case $1 in
        ENOSPC) echo 'No space left on device' ;;
        EIO) echo 'Input/output error' ;;
    esac
}

# Every file below dir with its type, mode, content and modification time.
snapshot() {
    (cd "$dir" && find . -printf '%y %m %p\n' | sort && find . -type f -printf '%T@ %p\n' | sort &&
        find . -type f -exec md5sum {} + | sort)
}

# The scenarios: setup_NAME fills dir, call_NAME is the command line,
# extra_NAME more strace options for both runs (another call that always
# fails, say).
# Source data of several read blocks, CR LF pairs across their ends and no
# Ctrl-Z, so that text mode reads it all.
make_source() {
    awk 'BEGIN { for (i = 0; i < 20000; i++) printf "line %05d of the source\r\n", i }' >"$dir/src"
    touch -d '2020-02-29 12:00:00' "$dir/src"
}

setup_copy_new() { make_source; }
call_copy_new=(copy "$dir/src" "$dir/new")
extra_copy_new=()

setup_copy_over() {
    make_source
    printf 'the old destination\n' >"$dir/old"
    chmod 600 "$dir/old"
    touch -d '2021-03-01 12:00:00' "$dir/old"
}
call_copy_over=(copy "$dir/src" "$dir/old")
extra_copy_over=()

# Without the kernel's copy, the copy reads and writes.
setup_copy_by_reads() { make_source; }
call_copy_by_reads=(copy "$dir/src" "$dir/new")
extra_copy_by_reads=(-e inject=copy_file_range:error=ENOSYS)

setup_crc() { make_source; }
call_crc=(crc "$dir/src")
extra_crc=()

# Text mode where it is hardest: a CR LF split by the end of the first read
# block, a CR without LF ending the second, and data after a Ctrl-Z.
setup_crc_text() {
    {
        head -c 65535 /dev/zero | tr '\0' a
        printf '\r\n'
        head -c 65534 /dev/zero | tr '\0' b
        printf '\rcc\032after the end'
    } >"$dir/src"
    touch -d '2020-02-29 12:00:00' "$dir/src"
}
call_crc_text=(crc "$dir/src")
extra_crc_text=()

setup_crc_check() {
    make_source
    printf '%s  %s\n' "$(cd "$base/run" && "$tool" crc "$dir/src" | cut -c1-4)" "$dir/src" >"$dir/list"
    touch -d '2020-02-29 12:00:00' "$dir/list"
}
call_crc_check=(crc --check "$dir/list")
extra_crc_check=()

setup_mkdir() { mkdir "$dir/there"; }
call_mkdir=(mkdir "$dir/there/a/b/c")
extra_mkdir=()

# The free space of a volume that other programs write to moves between the
# clean run and a faulted one, which must print the same figure: free asks
# about a tmpfs of its own.
setup_free() { mount -t tmpfs -o size=1m,mode=0755 morvex-faults "$dir"; }
call_free=(free "$dir")
extra_free=()

# What a failed run changed in dir: nothing, but for mkdir the directories
# along its path.
left_mkdir() {
    diff <(printf '%s\n' "$1") <(snapshot) | grep '^[<>]' | grep -vxE '> d [0-7]+ \./there/a(/b(/c)?)?'
}
left_other() {
    diff <(printf '%s\n' "$1") <(snapshot) | grep '^[<>]'
}

prepare() {
    if mountpoint -q "$dir"; then umount "$dir"; fi
    rm -rf "$dir"
    mkdir "$dir"
    "setup_$1"
}

# The calls of a clean run that touch dir or stdout, as "NAME N": the Nth
# call of NAME in the run.
touching_calls() {
    awk -v dir="$dir" -v out="$out" '
        {
            name = $0
            sub(/\(.*/, "", name)
            n = ++count[name]
            if (name == "execve")
                next
            if (index($0, "<" dir) || index($0, "\"" dir) || index($0, "<" out))
                print name, n
        }' "$1"
}

# first, middle and last of the numbers on stdin, once each.
three_positions() {
    local numbers
    mapfile -t numbers
    local count=${#numbers[@]}
    printf '%s\n' "${numbers[0]}" "${numbers[$(((count - 1) / 2))]}" "${numbers[$((count - 1))]}" | uniq
}

run_scenario() {
    local name=$1
    local -n call=call_$name extra=extra_$name
    prepare "$name"
    strace -qq -y -s 256 -o "$base/trace" "${extra[@]}" "$tool" "${call[@]}" >"$out/stdout" 2>"$base/stderr"
    local rc=$?
    if [ "$rc" -ne 0 ]; then
        fail "${call[*]}: exit status $rc without a fault ($(head -n 1 "$base/stderr"))"
        return
    fi
    local calls whole_stdout whole_dir
    calls=$(touching_calls "$base/trace")
    [ -n "$calls" ] || fail "${call[*]}: no system call touches its files"
    whole_stdout=$(cat "$out/stdout")
    whole_dir=$(snapshot)
    local syscall when errno text before left tried=0 worked_around=
    for syscall in $(printf '%s\n' "$calls" | cut -d' ' -f1 | sort -u); do
        for when in $(printf '%s\n' "$calls" | awk -v s="$syscall" '$1 == s { print $2 }' | three_positions); do
            errno=$(errno_of "$syscall")
            text=$(text_of "$errno")
            prepare "$name"
            before=$(snapshot)
            strace -qq -o /dev/null "${extra[@]}" -e inject="$syscall:error=$errno:when=$when" \
                "$tool" "${call[@]}" >"$out/stdout" 2>"$base/stderr"
            rc=$?
            tried=$((tried + 1))
            local what="${call[*]} ($name): $syscall call $when failing with $errno"
            if [ "$rc" -eq 0 ] && [ "$(cat "$out/stdout")" = "$whole_stdout" ] &&
                [ "$(snapshot)" = "$whole_dir" ] && [ ! -s "$base/stderr" ]; then
                worked_around+=" $syscall#$when"
                continue
            fi
            [ "$rc" -eq 1 ] || fail "$what: exit status $rc, expected 1 ($(head -n 1 "$base/stderr"))"
            grep -qv '^morvex ' "$base/stderr" && fail "$what: stderr not the tool's: $(head -n 3 "$base/stderr")"
            grep -qF "$text" "$base/stderr" || known_fault "${call[0]}" "$syscall" "$(cat "$base/stderr")" ||
                fail "$what: no message names '$text': $(head -n 1 "$base/stderr")"
            if [ "$name" = mkdir ]; then
                left=$(left_mkdir "$before")
            else
                left=$(left_other "$before")
            fi
            [ -z "$left" ] || fail "$what: the directory changed: $left"
        done
    done
    echo "$name: $tried faults over" "$(printf '%s\n' "$calls" | cut -d' ' -f1 | sort -u | tr '\n' ' ')" \
        "worked around:${worked_around:- none}"
}

scenarios=(copy_new copy_over copy_by_reads crc crc_text crc_check mkdir free)
mkdir "$dir"
if ! setup_free 2>/dev/null; then
    echo "SKIP: the free scenario: no tmpfs of its own could be mounted (mounting needs root)"
    unset 'scenarios[-1]'
fi
for scenario in "${scenarios[@]}"; do
    run_scenario "$scenario"
done

for entry in "${known_faults[@]}"; do
    if [ -n "${known_seen[${entry%%|*}]:-}" ]; then
        echo "KNOWN: ${entry%%|*}: ${entry##*|}"
    else
        fail "${entry%%|*}: the known fault no longer shows; take it off the list"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failing fault case(s)"
    exit 1
fi
