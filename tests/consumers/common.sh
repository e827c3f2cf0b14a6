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
