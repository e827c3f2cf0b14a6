#!/bin/sh
# morvex.dll: imports only from KERNEL32.dll and msvcrt.dll, and only the
# functions below, each of which Windows 95 and NT 4.0 have; subsystem
# version 4.0; DYNAMICBASE and NX_COMPAT. A new import is checked against
# both systems before it joins a list. GetDiskFreeSpaceExA must never be
# imported: it is looked up at run time.
# Usage: check_dll.sh morvex.dll OBJDUMP
set -eu
dll=$1
objdump=$2

kernel32="CopyFileA DeleteCriticalSection DisableThreadLibraryCalls
EnterCriticalSection FreeLibrary GetDiskFreeSpaceA GetLastError GetLocaleInfoA
GetModuleHandleA GetProcAddress GetVersionExA GetVolumeInformationA
InitializeCriticalSection IsDBCSLeadByte LeaveCriticalSection LoadLibraryA
Sleep TlsGetValue VirtualProtect VirtualQuery"
msvcrt="_access _amsg_exit _close _getdcwd _initterm _iob _lock _mkdir _open
_read _stat _unlock abort calloc free fwrite localtime memcpy memmove memset
realloc strcat strcpy strlen strncmp vfprintf"

fail=0
dump=$("$objdump" -p "$dll")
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

printf '%s\n' "$dump" | grep -q 'MajorSubsystemVersion[[:space:]]*4$' || { echo "subsystem major version is not 4"; fail=1; }
printf '%s\n' "$dump" | grep -q 'MinorSubsystemVersion[[:space:]]*0$' || { echo "subsystem minor version is not 0"; fail=1; }
flags=$(printf '%s\n' "$dump" | awk '/DllCharacteristics/ {print $2}')
[ $((0x$flags & 0x40)) -ne 0 ] || { echo "DYNAMICBASE missing"; fail=1; }
[ $((0x$flags & 0x100)) -ne 0 ] || { echo "NX_COMPAT missing"; fail=1; }
# DYNAMICBASE is void without relocations: the loader cannot move the image.
relocs=$(printf '%s\n' "$dump" | awk '/Base Relocation Directory/ {print $3}')
[ -n "$relocs" ] && [ $((0x$relocs)) -ne 0 ] || { echo "no base relocations: the DLL cannot be moved"; fail=1; }
exit $fail
