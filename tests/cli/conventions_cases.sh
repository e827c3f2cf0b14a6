# What every command keeps to, as the tools beside it do: options before,
# between and after the operands, "--" ends them, a wrong option is a usage
# error, --help and --version anywhere, and output that cannot be written
# is an error.
# Wine takes the host's own time zone, which date(1) reports as well.
export LC_ALL=C
if [ -n "$windows" ]; then unset TZ; else export TZ=UTC; fi
printf '123456789' >check
printf 'bb3d  check\n' >list
mkdir dir
epoch=$(date -d @0 '+%Y-%m-%d %H:%M:%S %a')

# A call of each command that succeeds => what it prints ({any} where that
# moves while the test runs).
while IFS= read -r row; do
    [ -n "$row" ] || continue
    eval "set -- ${row%%=>*}"
    want=${row#*=> }
    [ "$want" = "$row" ] && want=
    command=$1
    shift
    expect 0 "$want" "$command" "$@"
    case " $* " in
        *" -"*) ;;
        *) expect 0 "$want" "$command" -- "$@" ;;
    esac
    expect 2 '' "$command" "$@" --bogus
    stderr_has "morvex $command: unrecognized option '--bogus'"
    expect 2 '' "$command" -Z "$@"
    stderr_has "morvex $command: invalid option -- 'Z'"
    expect 2 '' "$command" --help=x "$@"
    stderr_has "option '--help' doesn't allow an argument"
    expect_help "$command" "$@"
    last_call="$command $* --version"
    first=$(run_tool "$command" "$@" --version | tr -d '\r' | head -n 1)
    case $first in
        "morvex $command (Morvex) "[0-9]*) ;;
        *) fail "version line '$first'" ;;
    esac
    if [ -n "$want" ]; then
        expect_unwritable yes "$command" "$@"
    else
        expect_unwritable no "$command" "$@"
    fi
done <<ROWS
block build a b => a|b\n
block split 'a|b' => a\nb\n
check base ok => valid ok\n
copy check copied =>
crc check => bb3d  check\n
crc --check list => check: OK\n
exists dir dir => yes\n
free . => {any}
lfn . => yes\n
mask to-letter 3 => B\n
mkdir made/deep =>
num check int 5 => valid 5\n
num to-int 1.5 1 => 15\n
options '/a x' a => 'a': NULL\nkept: 'x'\n
text pad ab 3 . => ab.\n
time 0 => $epoch\n
ROWS

# The tool's own options, before a command.
expect 2 '' --bogus
stderr_has "morvex: unrecognized option '--bogus'"
stderr_has "Try 'morvex --help' for more information."
expect 2 '' -Z crc
stderr_has "invalid option -- 'Z'"
expect 0 'bb3d  check\n' -- crc check
expect_unwritable yes --help
expect_unwritable yes --version

# Long options by any prefix that names one alone, with = or a word.
expect 0 'bb3d  check\n' crc --bin check
expect 0 'check: OK\n' crc --ch list
expect 0 'check: OK\n' crc list -c
expect 2 '' crc --binary=yes check
stderr_has "option '--binary' doesn't allow an argument"
expect 1 "'a': NULL\n" options '/a x' a --rej=a
expect 1 "'a': NULL\n" options -ra '/a x' a
expect 1 "'a': NULL\n" options '/a x' -r a a
expect 1 "'a': NULL\n" options '/a x' --reject a a
expect 2 '' options '/a x' a --reject
stderr_has "option '--reject' requires an argument"
expect 2 '' options '/a x' a -r
stderr_has "option requires an argument -- 'r'"

# After "--" every word is an operand, and a word of '-' and no letter
# is one anyway: negative numbers and standard input.
expect 0 'valid -x\n' check base -- -x
expect 0 '-x\n' text strip -- -x
expect 0 '--help\n' text strip -- --help
expect 0 'valid -5\nvalid -.5\n' num check float -5 -.5
expect 2 '' mkdir -p made
stderr_has "invalid option -- 'p'"
[ -e -p ] && fail "mkdir -p made a directory named -p"
expect 0 '' mkdir -- -p
expect 0 'yes\n' exists dir -- -p
