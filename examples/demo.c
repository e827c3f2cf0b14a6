/* A first look at the library: join and split a block string. */
#include <stdio.h>

#include "morvex.h"

int main(void)
{
    char block[289];
    char name[33];
    char data[256];

    UtlBuildBlock("printer", "queue=draft", block);
    UtlSplitBlock(block, name, data);
    printf("block \"%s\" splits into name \"%s\" and data \"%s\"\n", block, name, data);
    return 0;
}
