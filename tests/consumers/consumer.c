/* A library user's program in C: joins its two arguments into a block
   string, splits that again and prints all three texts, one a line. */
#include <stdio.h>

#include "morvex.h"

int main(int argc, char **argv)
{
    char block[289];
    char name[33];
    char data[256];

    if (argc != 3) {
        fprintf(stderr, "usage: consumer NAME DATA\n");
        return 2;
    }
    UtlBuildBlock(argv[1], argv[2], block);
    UtlSplitBlock(block, name, data);
    printf("%s\n%s\n%s\n", block, name, data);
    return 0;
}
