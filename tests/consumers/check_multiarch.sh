#!/bin/bash
# The Debian packages of several architectures side by side: those of each
# architecture pass lintian, and every Multi-Arch: same package (libmorvex1,
# libmorvex-dev and their debug symbols) installs beside its twins of the
# other architectures into one dpkg root, which dpkg allows only where each
# file that two of them share is the same byte for byte. The shared files
# are compared here first, so that a difference names its file.
# Usage: check_multiarch.sh PACKAGE_DIR...  (one directory per architecture)
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

same=()
for dir in "$@"; do
    ls "$dir"/*.deb >/dev/null 2>&1 || { fail "no packages in $dir"; continue; }
    lintian --fail-on error,warning "$dir"/*.deb 2>/dev/null || fail "lintian finds errors or warnings in $dir"
    for deb in "$dir"/*.deb; do
        [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] && same+=("$deb")
    done
done
[ ${#same[@]} -gt 0 ] || fail "no Multi-Arch: same package"

# Each package unpacked under its name and architecture; a file that two
# architectures of one package hold must not differ.
for deb in "${same[@]}"; do
    tree=$work/unpacked/$(dpkg-deb -f "$deb" Package)/$(dpkg-deb -f "$deb" Architecture)
    mkdir -p "$tree"
    dpkg-deb -x "$deb" "$tree"
done
compared=0
for package in "$work"/unpacked/*; do
    first=""
    for tree in "$package"/*; do
        if [ -z "$first" ]; then
            first=$tree
            continue
        fi
        while IFS= read -r file; do
            [ -e "$first/$file" ] || continue
            compared=$((compared + 1))
            cmp -s "$first/$file" "$tree/$file" ||
                fail "$(basename "$package"): $file differs between $(basename "$first") and $(basename "$tree")"
        done < <(cd "$tree" && find . -type f)
    done
done
[ "$compared" -gt 0 ] || fail "the packages share no file to compare"

# dpkg itself: all architectures in one root.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
in_root() { dpkg --root="$root" --force-depends --force-not-root "$@" >>"$work/dpkg.log" 2>&1; }
for deb in "${same[@]}"; do
    arch=$(dpkg-deb -f "$deb" Architecture)
    [ "$arch" = "$(dpkg --print-architecture)" ] || in_root --add-architecture "$arch"
done
in_root -i "${same[@]}" || { cat "$work/dpkg.log"; fail "dpkg does not install the architectures side by side"; }

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "check_multiarch: ${#same[@]} Multi-Arch: same packages of $# architectures install together; $compared shared files alike"
