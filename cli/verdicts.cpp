// The answer of every command that judges texts: one line per text.

#include "cli.h"

namespace cli {

int PrintVerdicts(int(UTL_CALL *check)(const char *text), int count, char **texts)
{
    int status = kOk;
    for (int i = 0; i < count; ++i) {
        bool valid = check(texts[i]) != 0;
        Print("%s %s\n", valid ? "valid" : "invalid", texts[i]);
        if (!valid)
            status = kFalse;
    }
    return status;
}

}  // namespace cli
