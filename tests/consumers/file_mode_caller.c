/* A MinGW program, which shares msvcrt.dll with the library: its own
   _fmode reaches UtlFileCRC until it calls UtlSetDefaultFileMode, which
   from then on decides alone. The file "lines" holds a CR LF b; the exit
   status names the first step that went wrong, 0 when none did. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include "lines_checksum.h"

int main(void)
{
    if (lines_checksum() != TEXT_CRC)
        return 1;
    _fmode = _O_BINARY;
    if (lines_checksum() != BINARY_CRC)
        return 2;
    if (UtlSetDefaultFileMode(UTL_O_TEXT) != UTL_O_BINARY)
        return 3;
    if (lines_checksum() != TEXT_CRC || _fmode != _O_BINARY)
        return 4;
    _fmode = _O_TEXT;
    if (UtlSetDefaultFileMode(UTL_O_BINARY) != UTL_O_TEXT || lines_checksum() != BINARY_CRC)
        return 5;
    if (UtlSetDefaultFileMode(0) != -1 || lines_checksum() != BINARY_CRC)
        return 6;
    puts("ok");
    return 0;
}
