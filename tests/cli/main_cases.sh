# morvex itself: the overview and wrong commands.
expect 2 ''
stderr_has 'a command expected'
expect 2 '' frobnicate
stderr_has "unknown command 'frobnicate'"
last_call='--help'
overview=$(run_tool --help | tr -d '\r')
case $overview in
    "usage: morvex COMMAND"*) ;;
    *) fail "overview does not start with the usage: $overview" ;;
esac
# Every command that the overview lists explains itself.
commands=$(printf '%s\n' "$overview" | sed -n 's/^  \([a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "the overview lists no command"
for command in $commands; do
    expect_help "$command"
done
