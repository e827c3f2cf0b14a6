/* Compiled as code of a current Visual C++, whose programs have their own
   C runtime (ucrtbase.dll): its _set_fmode(_O_BINARY) changes that
   runtime's default and not msvcrt.dll's, which the library reads, so only
   UtlSetDefaultFileMode makes UtlFileCRC read the bytes as stored. The file
   "lines" holds a CR LF b. No startup code: the exit status is the entry
   point's result, naming the first step that went wrong, 0 when none did. */
#include "lines_checksum.h"

/* The two runtime entries this program calls, as ucrtbase.dll has them. */
int __cdecl _set_fmode(int mode);
int __cdecl _get_fmode(int *mode);

#define RUNTIME_BINARY 0x8000

int __stdcall start(void)
{
    int mode = 0;
    if (_set_fmode(RUNTIME_BINARY) != 0 || _get_fmode(&mode) != 0 || mode != RUNTIME_BINARY)
        return 1;
    if (lines_checksum() != TEXT_CRC)
        return 2;
    if (UtlSetDefaultFileMode(UTL_O_BINARY) != UTL_O_TEXT)
        return 3;
    if (lines_checksum() != BINARY_CRC)
        return 4;
    if (UtlSetDefaultFileMode(UTL_O_TEXT) != UTL_O_BINARY || lines_checksum() != TEXT_CRC)
        return 5;
    return 0;
}
