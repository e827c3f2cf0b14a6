#!/bin/sh
# The Linux tool loads no C++ runtime and no unwinder of the system: what
# it uses of them is linked in, since loading and relocating them cost a
# short run more than the run itself. It is still bound at load with full
# RELRO and built with the stack protector.
# Usage: check_tool.sh TOOL
set -eu
tool=$1
fail=0
needed=$(readelf -d "$tool" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
printf '%s\n' "$needed" | grep -q '^libmorvex\.so\.1$' || { echo "libmorvex.so.1 not needed"; fail=1; }
runtime=$(printf '%s\n' "$needed" | grep '^\(libstdc++\|libgcc_s\)\.so' || true)
[ -z "$runtime" ] || { echo "loads at start: $runtime"; fail=1; }
readelf -l "$tool" | grep -q GNU_RELRO || { echo "no RELRO segment"; fail=1; }
readelf -d "$tool" | grep -q 'BIND_NOW\|FLAGS.*NOW' || { echo "not bound at load (partial RELRO)"; fail=1; }
nm -D --undefined-only "$tool" | grep -q ' __stack_chk_fail' ||
    { echo "__stack_chk_fail not referenced: no stack protector"; fail=1; }
exit $fail
