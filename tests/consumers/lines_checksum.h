/* The file "lines" that check_zip.sh writes (a CR LF b) and its two
   checksums, for the programs that set the file mode. No C runtime: the
   UCRT caller has none of its startup. */
#include "morvex.h"

#define TEXT_CRC 0x97d6   /* of "a\nb" */
#define BINARY_CRC 0x7609 /* of "a\r\nb" */

/* The checksum of "lines" in the mode in force, 0 when it cannot be read. */
static unsigned short lines_checksum(void)
{
    unsigned short crc = 0;
    if (!UtlFileCRC("lines", &crc))
        return 0;
    return crc;
}
