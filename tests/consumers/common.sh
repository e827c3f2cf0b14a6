# Shared by the package checks: the consumers' sources, the unpacked package
# in a fresh directory removed at the end, and a count of failures.
set -u
here=$(cd "$(dirname "$0")" && pwd)
packages=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The three lines that both consumers print for the arguments printer queue=draft.
expected=$(printf 'printer|queue=draft\nprinter\nqueue=draft')

finish() {
    [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
    echo "$1: all checks passed"
}

# A program linked with libmorvex.a: it runs, needs no libmorvex at run time
# and, where ELF_TYPE is given, is of that ELF type (DYN for a PIE).
check_static() {
    local what=$1 program=$2 elf_type=${3:-}
    check_run "$what" env -u LD_LIBRARY_PATH "$program" printer queue=draft
    readelf -d "$program" | grep -q 'NEEDED.*libmorvex' && fail "$what needs libmorvex at run time"
    [ -z "$elf_type" ] || readelf -h "$program" | grep -q "Type: *$elf_type " ||
        fail "$what is not of ELF type $elf_type"
}

# man finds the function pages and the overview the way the command after
# WHAT sets up, and shows each as made from docs/reference.md.
check_man() {
    local what=$1
    shift
    local page
    page=$("$@" man -P cat 3 UtlFileCRC 2>&1) || fail "$what: man 3 UtlFileCRC fails: $page"
    printf '%s\n' "$page" | grep -q 'int UTL_CALL UtlFileCRC(const char \*path, unsigned short \*checksum);' ||
        fail "$what: man 3 UtlFileCRC shows no synopsis: $page"
    page=$("$@" man -P cat 3 libmorvex 2>&1) || fail "$what: man 3 libmorvex fails: $page"
    printf '%s\n' "$page" | grep -q 'UtlSetDefaultFileMode(3)' ||
        fail "$what: man 3 libmorvex lists no UtlSetDefaultFileMode(3): $page"
}

check_run() {
    local what=$1
    shift
    local got
    got=$("$@") || fail "$what exits with $?"
    [ "$got" = "$expected" ] || fail "$what printed '$got'"
}
