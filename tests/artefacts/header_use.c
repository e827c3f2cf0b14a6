/* Uses every declaration of the public header, so that a compiler in any
   dialect sees all of it. */
#include "morvex.h"
#include "morvex.h"

static int UTL_CALL accept_all(char letter, char *value, unsigned int user)
{
    (void)letter;
    (void)value;
    return user == 0;
}

int header_use(void);
int header_use(void)
{
    char line[16] = "/a x";
    char block[289];
    OptionCallback callback = accept_all;
    UTL_HRESULT status = UtlParseOptions(line, "a", callback, 0);
    UtlBuildBlock("n", "d", block);
    return status == UTL_S_OK && status != UTL_E_POINTER && status != UTL_E_OPTION_REJECTED &&
           status != UTL_E_OPTION_VALUE_MISSING;
}
