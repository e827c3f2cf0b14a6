/* Prints the version that the installed header gives: the text, then the
   three numbers, which must tell the same version. */
#include <stdio.h>

#include "morvex.h"

int main(void)
{
    printf("%s %d.%d.%d\n", MORVEX_VERSION, MORVEX_VERSION_MAJOR, MORVEX_VERSION_MINOR,
           MORVEX_VERSION_PATCH);
    return 0;
}
