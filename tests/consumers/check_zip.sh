#!/bin/bash
# A Windows zip as a user gets it: each name once; unpacked, it holds the
# DLL, both import libraries, the .def file, the header, the tool, README
# and LICENSE; the DLL and the tool carry the version in their file
# properties and no DWARF section, which the debug zip holds in a debug
# file of each, and the DLL still passes its own checks; a C program
# links with the MinGW import library, a C++ program finds it with
# find_package, and MSVC-style code links with morvex.lib alone (in the
# 32-bit zip its calls use the decorated names); the file mode is set from
# a MinGW program and from one built against the UCRT; all of them run
# under Wine, as does the packaged tool.
# Usage (inside tools/with-wine.sh): check_zip.sh PACKAGE_DIR [win32|win64]
. "$(dirname "$0")/common.sh"
flavour=${2:-win32}
case $flavour in
    win32) triplet=i686-w64-mingw32 msvc_target=i686-pc-windows-msvc machine=i386 ;;
    win64) triplet=x86_64-w64-mingw32 msvc_target=x86_64-pc-windows-msvc machine=i386:x86-64 ;;
    *) echo "FAIL: unknown flavour $flavour"; exit 1 ;;
esac

zip=$(ls "$packages"/morvex-*-$flavour.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || { echo "FAIL: no Windows zip in $packages"; exit 1; }
(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip"; exit 1; }
repeated=$(unzip -Z1 "$zip" | sort | uniq -d)
[ -z "$repeated" ] || fail "the zip holds more than one entry named $repeated"
top=$work/$(basename "$zip" .zip)
for file in bin/morvex.dll bin/morvex.exe lib/libmorvex.dll.a lib/morvex.lib lib/morvex.def \
            include/morvex.h README.md LICENSE; do
    [ -f "$top/$file" ] || fail "the zip lacks $file"
done

version=$(basename "$zip" -$flavour.zip)
version=${version#morvex-}
debug_zip=$packages/morvex-$version-$flavour-debug.zip
[ -f "$debug_zip" ] || fail "no debug zip beside $(basename "$zip")"
(cd "$work" && cmake -E tar xf "$debug_zip") || fail "cannot unpack $debug_zip"
for file in morvex.dll morvex.exe; do
    sections=$($triplet-objdump -h "$top/bin/$file" | awk '$2 ~ /^\./ {print $2}')
    printf '%s\n' "$sections" | grep -q '^\.debug_' && fail "the shipped $file holds DWARF sections"
    $triplet-objdump -h "$top/bin/$file.debug" | grep -q ' \.debug_info ' ||
        fail "the debug zip holds no debug information of $file"
    $triplet-objcopy --dump-section .gnu_debuglink="$work/link" "$top/bin/$file" "$work/scratch" 2>/dev/null &&
        [ "$(tr '\0' '\n' <"$work/link" | head -n 1)" = "$file.debug" ] ||
        fail "the shipped $file does not link to $file.debug"
done
sh "$here/../artefacts/check_dll.sh" "$top/bin/morvex.dll" $triplet-objdump ||
    fail "the shipped DLL fails its checks"
grep -qx "Version: $version" "$top/lib/pkgconfig/morvex.pc" || fail "morvex.pc does not tell version $version"

$triplet-gcc -std=c99 -Wall -Werror -o "$work/file_version.exe" "$here/file_version.c" -lversion ||
    fail "the file version reader does not build"
got=$(cd "$top/bin" && wine "$work/file_version.exe" morvex.dll morvex.exe | tr -d '\r')
[ "$got" = "$(printf '%s\n' "$version.0 dll $version $version morvex.dll" "$version.0 app $version $version morvex.exe")" ] ||
    fail "the file properties read '$got'"
$triplet-gcc -std=c99 -Wall -Werror -I"$top/include" -o "$work/version.exe" "$here/version.c" ||
    fail "the version program does not build"
got=$(wine "$work/version.exe" | tr -d '\r')
[ "$got" = "$version $version" ] || fail "the header tells version '$got', the zip $version"

# Every export of the .def file, as MSVC code names it and as the DLL does:
# in the 32-bit zip _Name@N, bound to the plain name; in the 64-bit one the
# plain name alone.
symbols=$(llvm-nm "$top/lib/morvex.lib" 2>/dev/null)
imports=$(llvm-readobj --coff-imports "$top/lib/morvex.lib" 2>/dev/null)
if [ "$flavour" = win32 ]; then
    exports=$(sed -n 's/^[[:space:]]*\(Utl[A-Za-z0-9]*\)@\([0-9]*\)[[:space:]].*/\1 \2/p' "$top/lib/morvex.def")
    [ -n "$exports" ] || fail "no export in morvex.def"
    while read -r name bytes; do
        printf '%s\n' "$symbols" | grep -qx "[0-9a-f]* T _$name@$bytes" ||
            fail "morvex.lib does not define _$name@$bytes"
    done <<<"$exports"
    undecorated=$(printf '%s\n' "$imports" | grep -c 'Name type: undecorate')
    [ "$undecorated" -eq "$(printf '%s\n' "$exports" | grep -c '')" ] ||
        fail "not every import of morvex.lib drops its decoration ($undecorated)"
else
    exports=$(sed -n 's/^[[:space:]]*\(Utl[A-Za-z0-9]*\)[[:space:]]*@[0-9]*.*/\1/p' "$top/lib/morvex.def")
    [ -n "$exports" ] || fail "no export in morvex.def"
    while read -r name; do
        printf '%s\n' "$symbols" | grep -qx "[0-9a-f]* T $name" ||
            fail "morvex.lib does not define $name"
    done <<<"$exports"
    byname=$(printf '%s\n' "$imports" | grep -c 'Name type: name$')
    [ "$byname" -eq "$(printf '%s\n' "$exports" | grep -c '')" ] ||
        fail "not every import of morvex.lib binds its plain name ($byname)"
fi

cp "$top/bin/morvex.dll" "$work/"
$triplet-gcc -std=c99 -Wall -Werror -I"$top/include" -o "$work/c_consumer.exe" \
    "$here/consumer.c" "$top/lib/libmorvex.dll.a" || fail "C consumer does not link with libmorvex.dll.a"
got=$(cd "$work" && wine c_consumer.exe printer queue=draft | tr -d '\r')
[ "$got" = "$expected" ] || fail "C consumer printed '$got'"

# The C++ consumer finds the unzipped folder with find_package, as a MinGW
# user's CMake build does.
cmake -S "$here/cpp" -B "$work/cpp" -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64-${triplet%%-*}.cmake" \
    -DCMAKE_PREFIX_PATH="$top" -DCMAKE_EXE_LINKER_FLAGS=-static >"$work/cpp.log" 2>&1 &&
    cmake --build "$work/cpp" >>"$work/cpp.log" 2>&1 ||
    { cat "$work/cpp.log"; fail "C++ consumer does not build with find_package"; }
cp "$top/bin/morvex.dll" "$work/cpp/"
got=$(cd "$work/cpp" && wine consumer.exe printer queue=draft | tr -d '\r')
[ "$got" = "$expected" ] || fail "C++ consumer printed '$got'"

clang --target=$msvc_target -O1 -ffreestanding -fno-builtin -fno-stack-protector \
    -I"$top/include" -c "$here/msvc_caller.c" -o "$work/msvc_caller.obj" &&
    lld-link /nologo /entry:start /subsystem:console /nodefaultlib /out:"$work/msvc_caller.exe" \
        "$work/msvc_caller.obj" "$top/lib/morvex.lib" ||
    fail "MSVC-style code does not link with morvex.lib"
linked=$(llvm-readobj --coff-imports "$work/msvc_caller.exe" 2>/dev/null)
printf '%s\n' "$linked" | grep -q 'Name: morvex.dll' || fail "msvc_caller.exe does not import morvex.dll"
for name in UtlBuildBlock UtlSplitBlock; do
    printf '%s\n' "$linked" | grep -q "Symbol: $name (" || fail "msvc_caller.exe does not import $name by its plain name"
done
(cd "$work" && wine msvc_caller.exe)
status=$?
[ "$status" -eq 0 ] || fail "msvc_caller.exe exits with $status"

# The file mode as each kind of program sets it: a MinGW program shares
# msvcrt.dll's _fmode with the library until it calls
# UtlSetDefaultFileMode; a program of a current Visual C++ has its own
# runtime (UCRT), whose _set_fmode never reaches the library.
printf 'a\r\nb' >"$work/lines"
$triplet-gcc -std=c99 -Wall -Werror -I"$top/include" -o "$work/file_mode_caller.exe" \
    "$here/file_mode_caller.c" "$top/lib/libmorvex.dll.a" || fail "file_mode_caller.c does not link with libmorvex.dll.a"
(cd "$work" && wine file_mode_caller.exe >/dev/null)
status=$?
[ "$status" -eq 0 ] || fail "file_mode_caller.exe exits with $status"
llvm-dlltool -m $machine -d "$here/ucrtbase.def" -l "$work/ucrtbase.lib" &&
    clang --target=$msvc_target -O1 -ffreestanding -fno-builtin -fno-stack-protector \
        -I"$top/include" -c "$here/ucrt_caller.c" -o "$work/ucrt_caller.obj" &&
    lld-link /nologo /entry:start /subsystem:console /nodefaultlib /out:"$work/ucrt_caller.exe" \
        "$work/ucrt_caller.obj" "$top/lib/morvex.lib" "$work/ucrtbase.lib" ||
    fail "the UCRT caller does not link with morvex.lib"
llvm-readobj --coff-imports "$work/ucrt_caller.exe" 2>/dev/null | grep -q "Symbol: UtlSetDefaultFileMode (" ||
    fail "ucrt_caller.exe does not import UtlSetDefaultFileMode by its plain name"
(cd "$work" && wine ucrt_caller.exe)
status=$?
[ "$status" -eq 0 ] || fail "ucrt_caller.exe exits with $status"

got=$(cd "$top/bin" && wine morvex.exe block build printer queue=draft | tr -d '\r')
[ "$got" = "printer|queue=draft" ] || fail "the packaged tool printed '$got'"

finish "Windows zip ($flavour)"
