/* Compiled as MSVC code and linked with morvex.lib alone: its calls go to
   the decorated names (_UtlBuildBlock@12), which the import library must
   bind to the plain names of morvex.dll. No C runtime: the exit status is
   the entry point's result, 0 when the round trip gave the texts back. */
#include "morvex.h"

static int same(const char *a, const char *b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

int __stdcall start(void)
{
    static const char given_name[] = "printer";
    static const char given_data[] = "queue=draft";
    char expected[sizeof given_name + sizeof given_data];
    char block[289];
    char name[33];
    char data[256];
    int n = 0;
    int i;

    for (i = 0; given_name[i] != 0; ++i)
        expected[n++] = given_name[i];
    expected[n++] = '|';
    for (i = 0; given_data[i] != 0; ++i)
        expected[n++] = given_data[i];
    expected[n] = 0;

    UtlBuildBlock(given_name, given_data, block);
    if (!same(block, expected))
        return 1;
    UtlSplitBlock(block, name, data);
    if (!same(name, given_name) || !same(data, given_data))
        return 2;
    return 0;
}
