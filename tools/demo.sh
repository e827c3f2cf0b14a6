#!/bin/sh
# Shows the library at work through the morvex tool: each command line, its
# output and, when it is not 0, its exit status.
# Usage: demo.sh TOOL [EMULATOR]
tool=$1
emulator=${2:-}
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
show() {
    echo "\$ morvex $*"
    $emulator "$tool" "$@" 2>"$errors"
    status=$?
    # Wine notes on stderr that it may not read the label of the volume of
    # /, which no query of the tool asks for; every other line is shown.
    grep -v '^wine: Read access denied for device .*FS volume label and serial are not available' \
        "$errors" >&2
    [ "$status" -eq 0 ] || echo "(exit status $status)"
}
show block build printer queue=draft
show block split 'printer|queue=draft'
sample=$(mktemp)
printf '123456789' >"$sample"
show crc "$sample"
rm -f "$sample"
show check base report CON
show free .
show lfn .
show num check float 1e5 '1.5 '
show num to-text 12345 2
show num fits 4294967296 0
show options '/ab value rest' 'ab:c::'
show mask to-letter 0x0003
show text pad ab 5 .
show time 0
exit 0
