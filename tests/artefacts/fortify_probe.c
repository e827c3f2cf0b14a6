/* Compiled with the library's own flags: copies into a buffer whose size the
 * compiler knows, which _FORTIFY_SOURCE turns into the checked variants. */
#include <string.h>

extern char morvex_fortify_probe_out[8];
char morvex_fortify_probe_out[8];

void morvex_fortify_probe(const char *text, size_t size)
{
    char local[16];
    strcpy(local, text);
    memcpy(morvex_fortify_probe_out, local, size);
}
