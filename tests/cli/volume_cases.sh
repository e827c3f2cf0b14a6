# morvex free and lfn on the volume of the test's directory.
expect_help free
expect_help lfn

# Free space moves while the test runs: the answer must lie between the
# figures before and after, saturated at 4 GiB.
free_bytes() {
    local blocks size
    read -r blocks size < <(stat -f -c '%f %S' .)
    local bytes=$((blocks * size))
    [ "$bytes" -gt 4294967295 ] && bytes=4294967295
    echo "$bytes"
}
before=$(free_bytes)
answer=$(run_tool free . 2>/dev/null | tr -d '\r')
after=$(free_bytes)
low=$before high=$after
[ "$low" -gt "$high" ] && low=$after high=$before
last_call='free .'
if [ "$answer" -lt "$low" ] || [ "$answer" -gt "$high" ]; then
    fail "free space $answer, outside $low to $high"
fi
expect 1 '0\n' free 'Q:\x'
stderr_has "no free space reported for 'Q:\x': "
expect 2 '' free
expect 2 '' free a b

expect 0 'yes\n' lfn .
expect 0 'yes\n' lfn relative/name
expect 1 'no\n' lfn '\\server'
expect 1 'no\n' lfn 'Q:\x'
expect 2 '' lfn
