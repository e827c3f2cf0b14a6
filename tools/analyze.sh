#!/bin/bash
# make analyze: the static analyzers over the shipped code, src/ and cli/.
# GCC's -fanalyzer builds the Linux library and tool (each finding an
# error of the build); clang-tidy (.clang-tidy) and cppcheck read
# the compile commands of the Linux build, of the 32-bit Windows build
# (clang-tidy with the mingw-w64 headers) and, for the processor folders
# that the native build leaves out (arm64/, portable/), of the arm64 and
# s390x builds. Each tool runs JOBS files at a time; all of them run, and
# any finding fails the whole.
# Usage: tools/analyze.sh JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$1

failed=0
cmake --preset analyze >/dev/null
echo "gcc -fanalyzer: Linux"
cmake --build --preset analyze -j "$jobs" -- -k --no-print-directory || failed=1

# The compile commands of each build, configured only, outside its own tree.
for preset in linux win32 linux-arm64 linux-s390x; do
    cmake --preset "$preset" -B "build/analyze/$preset" -DMORVEX_BUILD_TESTS=OFF \
          -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
done
other_processors='/(arm64|portable)/'

# clang-tidy prints each command and a count of the warnings it kept out of
# system headers, in colour whatever its output; only the findings are of
# interest.
tidy() {
    run-clang-tidy -quiet -j "$jobs" "$@" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' |
        { grep -Ev '^clang-tidy|^[0-9]+ warnings( and [0-9]+ errors?)? generated' || true; } ||
        failed=1
}

# Clang finds no libstdc++ of the mingw-w64 GCC by itself: its directories
# come from the compiler the build uses. The runtime's and the kernel's
# functions are declared dllimport, whose addresses clang, unlike GCC, does
# not take as constants; the analysis links nothing, so it drops the
# attribute.
mingw=i686-w64-mingw32
win32_args=(-extra-arg-before=--target=$mingw -extra-arg-before=--sysroot=/usr/$mingw
            -extra-arg=-D_CRTIMP= -extra-arg=-DDECLSPEC_IMPORT=)
for dir in $(echo | $mingw-g++-posix -x c++ -E -v - 2>&1 |
             sed -n '/search starts here:/,/End of search list/p' | grep '/include/c++'); do
    win32_args+=("-extra-arg=-isystem$dir")
done

echo "clang-tidy: Linux"
tidy -p build/analyze/linux
echo "clang-tidy: 32-bit Windows"
tidy -p build/analyze/win32 "${win32_args[@]}"
echo "clang-tidy: arm64 and portable code"
tidy -p build/analyze/linux-arm64 "$other_processors"
tidy -p build/analyze/linux-s390x "$other_processors"

# warning, style, performance and portability; the checks left out are in
# tools/cppcheck-suppressions.txt, each with its reason.
cppcheck_run() {
    cppcheck --quiet -j "$jobs" --std=c++20 --inline-suppr --error-exitcode=1 \
             --enable=warning,style,performance,portability \
             --suppressions-list=tools/cppcheck-suppressions.txt \
             --template='{file}:{line}: {severity}: {message} [{id}]' "$@" || failed=1
}
echo "cppcheck: Linux"
cppcheck_run --library=posix --project=build/analyze/linux/compile_commands.json
echo "cppcheck: 32-bit Windows"
cppcheck_run --library=windows --platform=win32A -D_WIN32 --project=build/analyze/win32/compile_commands.json
echo "cppcheck: arm64 and portable code"
for processor in arm64 s390x; do
    cppcheck_run --library=posix --project=build/analyze/linux-$processor/compile_commands.json \
                 --file-filter='*/arm64/*' --file-filter='*/portable/*'
done
exit $failed
