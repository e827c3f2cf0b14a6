#!/bin/sh
# The static library: one object whose only global definitions are the
# functions that the shared library exports, so that a program linking it
# in meets none of the library's internal names, and which needs nothing
# of the C++ runtime, so that a C program links it as it links any C
# library.
# Usage: check_a.sh ARCHIVE SHARED_LIBRARY [NM]
set -eu
archive=$1
shared=$2
nm=${3:-nm}
fail=0
members=$(ar t "$archive")
[ "$members" = morvex.o ] || { echo "members are not just morvex.o: $members"; fail=1; }
globals=$("$nm" -g --defined-only "$archive" | awk 'NF == 3 {print $3}' | sort | tr '\n' ' ')
exports=$("$nm" -D --defined-only "$shared" | awk '$3 ~ /^Utl/ {sub(/@.*/, "", $3); print $3}' | sort | tr '\n' ' ')
[ -n "$exports" ] || { echo "$shared exports no Utl function"; fail=1; }
[ "$globals" = "$exports" ] ||
    { echo "global definitions: $globals"; echo "differ from the exports: $exports"; fail=1; }
runtime=$("$nm" -u "$archive" | awk '$2 ~ /^(_Z|__cxa_|__gxx_|_Unwind_)/ {print $2}')
[ -z "$runtime" ] || { echo "references the C++ runtime: $runtime"; fail=1; }
exit $fail
