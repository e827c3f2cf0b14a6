# morvex itself: the overview and wrong commands.
expect 2 ''
stderr_has 'a command expected'
expect 2 '' frobnicate
stderr_has "unknown command 'frobnicate'"
last_call='--help'
overview=$(run_tool --help | tr -d '\r')
case $overview in
    "Usage: morvex COMMAND"*) ;;
    *) fail "overview does not start with the usage: $overview" ;;
esac
# Every command that the overview lists explains itself.
commands=$(printf '%s\n' "$overview" | sed -n 's/^  \([a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "the overview lists no command"
for command in $commands; do
    expect_help "$command"
done

# --version names the tool (or the command) and the project's version.
version=$(sed -n 's/^project(morvex VERSION \([0-9.]*\).*/\1/p' "$(dirname "$cases")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
last_call='--version'
first=$(run_tool --version | tr -d '\r' | head -n 1)
[ "$first" = "morvex (Morvex) $version" ] || fail "first line '$first'"
for command in $commands; do
    last_call="$command --version"
    first=$(run_tool "$command" --version | tr -d '\r' | head -n 1)
    [ "$first" = "morvex $command (Morvex) $version" ] || fail "first line '$first'"
done
