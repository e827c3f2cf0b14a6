/*
 * Refuses null paths with 0; otherwise the platform layer's copy decides between 1 and 0.
 */
#include "morvex.h"
#include "platform/os.h"

extern "C" int UTL_CALL UtlFileCopy(const char *existingPath, const char *newPath)
{
    if (existingPath == nullptr || newPath == nullptr)
        return 0;
    return platform::CopyFileReplacing(existingPath, newPath) ? 1 : 0;
}
