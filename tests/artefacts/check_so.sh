#!/bin/sh
# The Linux library: soname libmorvex.so.1, only Utl symbols defined in its
# dynamic symbol table, no signal handler of its own (nothing process-wide
# is taken from the program), full RELRO, a non-executable stack, the stack
# protector, and _FORTIFY_SOURCE: no unchecked sprintf family call (every
# buffer the library formats into has a size the compiler knows), and, given
# an object compiled with the library's flags that copies into a buffer of
# known size, the checked variant in that object.
# Usage: check_so.sh LIBRARY [FORTIFY_PROBE_OBJECT]
set -eu
lib=$1
probe=${2:-}
fail=0
soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libmorvex.so.1 ] || { echo "soname is '$soname'"; fail=1; }
others=$(nm -D --defined-only "$lib" | awk '$3 !~ /^Utl/ && $3 != "MORVEX_1" {print $3}')
[ -z "$others" ] || { echo "symbols besides Utl*: $others"; fail=1; }
count=$(nm -D --defined-only "$lib" | awk '$3 ~ /^Utl/' | wc -l)
[ "$count" -gt 0 ] || { echo "no Utl symbol exported"; fail=1; }
handlers=$(nm -D --undefined-only "$lib" | awk '$2 ~ /^(sigaction|signal|sigset|bsd_signal|__sysv_signal)(@|$)/ {print $2}')
[ -z "$handlers" ] || { echo "installs a signal handler: $handlers"; fail=1; }
readelf -l "$lib" | grep -q GNU_RELRO || { echo "no RELRO segment"; fail=1; }
readelf -d "$lib" | grep -q 'BIND_NOW\|FLAGS.*NOW' || { echo "not bound at load (partial RELRO)"; fail=1; }
readelf -lW "$lib" | grep -q GNU_STACK || { echo "no GNU_STACK header (stack executable by default)"; fail=1; }
readelf -lW "$lib" | grep GNU_STACK | grep -q 'RWE' && { echo "executable stack"; fail=1; }
readelf -lW "$lib" | awk '$1 == "LOAD" && $7 ~ /W/ && $7 ~ /E/ {found=1} END {exit !found}' &&
    { echo "a segment both writable and executable"; fail=1; }
nm -D --undefined-only "$lib" | grep -q ' __stack_chk_fail' ||
    { echo "__stack_chk_fail not referenced: no stack protector"; fail=1; }
unchecked=$(nm -D --undefined-only "$lib" | awk '$2 ~ /^(sprintf|vsprintf|snprintf|vsnprintf)(@|$)/ {print $2}')
[ -z "$unchecked" ] || { echo "unchecked formatting despite _FORTIFY_SOURCE: $unchecked"; fail=1; }
if [ -n "$probe" ]; then
    nm "$probe" | grep -q ' U __\(memcpy\|strcpy\)_chk' ||
        { echo "$probe: no checked copy: _FORTIFY_SOURCE is not in effect"; fail=1; }
fi
exit $fail
