// The answer of every command that judges texts: one line per text. A text
// with a line break is escaped as a checksum line's name is, so that it
// cannot forge the verdict of another.

#include "cli.h"

namespace cli {

int PrintVerdicts(int(UTL_CALL *check)(const char *text), int count, char **texts)
{
    int status = kOk;
    for (int i = 0; i < count; ++i) {
        bool valid = check(texts[i]) != 0;
        const char *verdict = valid ? "valid" : "invalid";
        if (NeedsEscape(texts[i]))
            Print("\\%s %s\n", verdict, Escaped(texts[i]).c_str());
        else
            Print("%s %s\n", verdict, texts[i]);
        if (!valid)
            status = kFalse;
    }
    return status;
}

}  // namespace cli
