#!/bin/sh
# The texts that tell how many functions the library has say what the
# export table holds.
# Usage: check_function_count.sh DEF_FILE TEXT...
def=$1
shift
count=$(grep -c '^[[:space:]]*Utl' "$def")
status=0
for text in "$@"; do
    said=$(grep -Eo '[0-9]+ (C )?functions' "$text" | grep -Eo '^[0-9]+' | sort -u)
    if [ -z "$said" ]; then
        echo "FAIL: $text tells no count of functions"
        status=1
    fi
    for number in $said; do
        [ "$number" = "$count" ] ||
            { echo "FAIL: $text says $number functions, the export table holds $count"; status=1; }
    done
done
exit $status
