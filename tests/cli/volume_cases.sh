# morvex free and lfn on the test's directory and on a tmpfs of its own.
expect_help free
expect_help lfn

# Free space on a tmpfs of its own, which no other program writes to: the
# volume's exact size.
free_on_a_volume_of_its_own() {
    trap 'umount "$work/quiet"; rm -rf "$work"' EXIT
    expect 0 '1048576\n' free quiet
}

# Where none can be mounted (mounting needs root), free space of the test's
# directory, which moves while the test runs: the answer must lie between
# the figures before and after, saturated at 4 GiB. The Linux build counts
# every free block; Wine was seen to hand the Windows build only the blocks
# free to the caller, without those kept for root, so under Wine either
# counts.
saturated() {
    [ "$1" -gt 4294967295 ] && echo 4294967295 || echo "$1"
}
free_between_readings() {
    local free1 available1 free2 available2 size answer counts low high
    read -r free1 available1 size < <(stat -f -c '%f %a %S' .)
    answer=$(run_tool free . 2>/dev/null | tr -d '\r')
    read -r free2 available2 size < <(stat -f -c '%f %a %S' .)
    counts="$free1 $free2"
    [ -n "$windows" ] && counts="$counts $available1 $available2"
    low=$(saturated $(($(printf '%s\n' $counts | sort -n | head -n 1) * size)))
    high=$(saturated $(($(printf '%s\n' $counts | sort -n | tail -n 1) * size)))
    last_call='free .'
    if [ "$answer" -lt "$low" ] || [ "$answer" -gt "$high" ]; then
        fail "free space $answer, outside $low to $high"
    fi
}

mkdir quiet
if mount -t tmpfs -o size=1m morvex-cli-volume quiet 2>/dev/null; then
    free_on_a_volume_of_its_own
else
    echo "SKIP: free space of a tmpfs of its own (mounting needs root); between two readings instead"
    free_between_readings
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
