# Sourced by the checks of the Linux tool under strace, with the tool's path
# as $1: sets tool (absolute) and base (a fresh directory, removed on exit),
# and skips (exit 77) where strace is missing or may not trace.
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
if ! command -v strace >/dev/null; then
    echo "SKIP: strace is not installed (apt-get install strace)"
    exit 77
fi
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
if ! strace -qq -o /dev/null true 2>"$base/strace.err"; then
    echo "SKIP: strace cannot trace here: $(head -n 1 "$base/strace.err")"
    exit 77
fi
