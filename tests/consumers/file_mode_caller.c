/* A MinGW program, which shares msvcrt.dll with the library: its own
   _fmode reaches UtlFileCRC until it calls UtlSetDefaultFileMode, which
   from then on decides alone. The file "lines" holds a CR LF b; the exit
   status names the first step that went wrong, 0 when none did. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include "morvex.h"

#define TEXT_CRC 0x97d6   /* of "a\nb" */
#define BINARY_CRC 0x7609 /* of "a\r\nb" */

static unsigned short checksum(void)
{
    unsigned short crc = 0;
    if (!UtlFileCRC("lines", &crc))
        return 0;
    return crc;
}

int main(void)
{
    if (checksum() != TEXT_CRC)
        return 1;
    _fmode = _O_BINARY;
    if (checksum() != BINARY_CRC)
        return 2;
    if (UtlSetDefaultFileMode(UTL_O_TEXT) != UTL_O_BINARY)
        return 3;
    if (checksum() != TEXT_CRC || _fmode != _O_BINARY)
        return 4;
    _fmode = _O_TEXT;
    if (UtlSetDefaultFileMode(UTL_O_BINARY) != UTL_O_TEXT || checksum() != BINARY_CRC)
        return 5;
    if (UtlSetDefaultFileMode(0) != -1 || checksum() != BINARY_CRC)
        return 6;
    puts("ok");
    return 0;
}
