/*
 * Passes exactly UTL_O_TEXT or UTL_O_BINARY to the platform layer; both combined give -1.
 */
#include "morvex.h"
#include "platform/os.h"

extern "C" int UTL_CALL UtlSetDefaultFileMode(int mode)
{
    if (mode != UTL_O_TEXT && mode != UTL_O_BINARY)
        return -1;
    return platform::SetDefaultFileMode(mode);
}
