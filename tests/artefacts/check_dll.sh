#!/bin/sh
# morvex.dll: imports only from KERNEL32.dll and msvcrt.dll, and only the
# functions and data (_fmode, _iob) below; DYNAMICBASE and NX_COMPAT. The
# 32-bit DLL imports only what Windows 95 and NT 4.0 have and carries
# subsystem version 4.0, so that both families load it; the 64-bit DLL
# imports only what the first 64-bit Windows has, carries that system's
# subsystem version 5.2 and takes addresses anywhere in the 64-bit space
# (HIGH_ENTROPY_VA). A new import is checked against those systems before
# it joins a list. GetDiskFreeSpaceExA must never be imported: it is looked
# up at run time.
# Usage: check_dll.sh morvex.dll OBJDUMP
set -eu
dll=$1
objdump=$2

dump=$("$objdump" -p "$dll")
if printf '%s\n' "$dump" | grep -q '^Magic[[:space:]]*020b'; then
    kernel32="CopyFileA DeleteCriticalSection DisableThreadLibraryCalls
EnterCriticalSection FreeLibrary GetDiskFreeSpaceA GetLastError GetLocaleInfoA
GetProcAddress GetVersionExA GetVolumeInformationA InitializeCriticalSection
IsDBCSLeadByte LeaveCriticalSection LoadLibraryA SetLastError Sleep TlsGetValue
VirtualProtect VirtualQuery"
    msvcrt="__iob_func _access _amsg_exit _close _errno _fmode _getdcwd _initterm
_lock _mkdir _open _read _stat _unlock abort calloc free fwrite localtime memcpy
memmove memset realloc strcat strcpy strlen strncmp vfprintf"
    subsystem="5 2"
    extra_flags=0x20
else
    kernel32="CopyFileA DeleteCriticalSection DisableThreadLibraryCalls
EnterCriticalSection FreeLibrary GetDiskFreeSpaceA GetLastError GetLocaleInfoA
GetModuleHandleA GetProcAddress GetVersionExA GetVolumeInformationA
InitializeCriticalSection IsDBCSLeadByte LeaveCriticalSection LoadLibraryA
SetLastError Sleep TlsGetValue VirtualProtect VirtualQuery"
    msvcrt="_access _amsg_exit _close _errno _fmode _getdcwd _initterm _iob _lock
_mkdir _open _read _stat _unlock abort calloc free fwrite localtime memcpy
memmove memset realloc strcat strcpy strlen strncmp vfprintf"
    subsystem="4 0"
    extra_flags=0
fi

fail=0
imports=$(printf '%s\n' "$dump" | awk '
    /DLL Name:/ { dll = $3; next }
    /^[ \t]*$/ { if (dll != "") dll = ""; next }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && NF == 3 { print dll, $3 }')
[ -n "$imports" ] || { echo "no imports found in $dll"; exit 1; }
printf '%s\n' "$imports" | while read -r lib fn; do
    case $lib in
        KERNEL32.dll) list=$kernel32 ;;
        msvcrt.dll) list=$msvcrt ;;
        *) echo "import from $lib: $fn"; echo x >>"$dll.fail"; continue ;;
    esac
    case " $(echo $list) " in
        *" $fn "*) ;;
        *) echo "import not on the allow-list: $lib $fn"; echo x >>"$dll.fail" ;;
    esac
done
if [ -f "$dll.fail" ]; then rm -f "$dll.fail"; fail=1; fi

set -- $subsystem
printf '%s\n' "$dump" | grep -q "MajorSubsystemVersion[[:space:]]*$1\$" || { echo "subsystem major version is not $1"; fail=1; }
printf '%s\n' "$dump" | grep -q "MinorSubsystemVersion[[:space:]]*$2\$" || { echo "subsystem minor version is not $2"; fail=1; }
flags=$(printf '%s\n' "$dump" | awk '/DllCharacteristics/ {print $2}')
[ $((0x$flags & extra_flags)) -eq $((extra_flags)) ] || { echo "HIGH_ENTROPY_VA missing"; fail=1; }
[ $((0x$flags & 0x40)) -ne 0 ] || { echo "DYNAMICBASE missing"; fail=1; }
[ $((0x$flags & 0x100)) -ne 0 ] || { echo "NX_COMPAT missing"; fail=1; }
# DYNAMICBASE is void without relocations: the loader cannot move the image.
relocs=$(printf '%s\n' "$dump" | awk '/Base Relocation Directory/ {print $3}')
[ -n "$relocs" ] && [ $((0x$relocs)) -ne 0 ] || { echo "no base relocations: the DLL cannot be moved"; fail=1; }
exit $fail
