#!/bin/sh
# The Linux library: soname libmorvex.so.1, only Utl symbols defined in its
# dynamic symbol table, full RELRO, a non-executable stack.
set -eu
lib=$1
fail=0
soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libmorvex.so.1 ] || { echo "soname is '$soname'"; fail=1; }
others=$(nm -D --defined-only "$lib" | awk '$3 !~ /^Utl/ && $3 != "MORVEX_1" {print $3}')
[ -z "$others" ] || { echo "symbols besides Utl*: $others"; fail=1; }
count=$(nm -D --defined-only "$lib" | awk '$3 ~ /^Utl/' | wc -l)
[ "$count" -gt 0 ] || { echo "no Utl symbol exported"; fail=1; }
readelf -l "$lib" | grep -q GNU_RELRO || { echo "no RELRO segment"; fail=1; }
readelf -d "$lib" | grep -q 'BIND_NOW\|FLAGS.*NOW' || { echo "not bound at load (partial RELRO)"; fail=1; }
readelf -lW "$lib" | grep GNU_STACK | grep -q 'RWE' && { echo "executable stack"; fail=1; }
exit $fail
