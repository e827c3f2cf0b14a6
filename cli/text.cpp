// morvex text strip|blank|pad|unquote: tidying a text, shown on stdout.
#include <cstdio>
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// The functions work in place; every subcommand works on this copy.
char buffer[32768];

// On false the exit status to return is already in *status and the usage error is reported; on
// true *status is not touched, so Run returns it only after a refusal.
bool CopyIn(const Command &self, const char *text, int *status)
{
    // The terminating NUL needs a byte too: 32767 bytes fit, 32768 are refused. This test has to
    // stay ahead of the strcpy, which checks nothing.
    if (std::strlen(text) >= sizeof buffer) {
        *status = UsageError(self, "text of more than %u bytes", unsigned(sizeof buffer - 1));
        return false;
    }
    std::strcpy(buffer, text);
    return true;
}

int Run(const Command &self, int argc, char **argv, const OptionValues &)
{
    int status = kOk;
    if (argc == 0)
        return UsageError(self, "a subcommand expected");
    const char *name = argv[0];
    // argc counts the subcommand itself, so 2 means one TEXT. The test writes nothing, so it takes
    // the argument without the copy and has no length limit.
    if (std::strcmp(name, "blank") == 0 && argc == 2) {
        bool blank = UtlIsBlankStr(argv[1]) != 0;
        Print("%s\n", blank ? "yes" : "no");
        return blank ? kOk : kFalse;
    }
    if ((std::strcmp(name, "strip") == 0 || std::strcmp(name, "unquote") == 0) && argc == 2) {
        if (!CopyIn(self, argv[1], &status))
            return status;
        // Just strip and unquote get here, so the first letter tells them apart. Another
        // subcommand added to this branch that starts with s would need a full comparison.
        if (name[0] == 's')
            UtlStripBlanks(buffer);
        else
            UtlStripQuotesStr(buffer);
        Print("%s\n", buffer);
        return kOk;
    }
    if (std::strcmp(name, "pad") == 0 && (argc == 3 || argc == 4)) {
        long long length = 0;
        // The upper bound leaves room in buffer for the padded text and its NUL, and makes the
        // later cast to unsigned int lossless.
        if (!ParseInteger(argv[2], 0, sizeof buffer - 1, &length))
            return UsageError(self, "'%s' is no length from 0 to %u", argv[2],
                              unsigned(sizeof buffer - 1));
        // PAD is one byte: an empty argument fails the first test, before the second byte is
        // looked at, and a character of several bytes in UTF-8 fails the second.
        if (argc == 4 && (argv[3][0] == '\0' || argv[3][1] != '\0'))
            return UsageError(self, "'%s' is not one pad character", argv[3]);
        if (!CopyIn(self, argv[1], &status))
            return status;
        UtlPadStr(buffer, (unsigned int)length, argc == 4 ? argv[3][0] : ' ');
        Print("%s\n", buffer);
        return kOk;
    }
    // A known name that comes this far had the wrong number of arguments, so the message can say
    // what it takes.
    if (std::strcmp(name, "blank") == 0 || std::strcmp(name, "strip") == 0 ||
        std::strcmp(name, "unquote") == 0)
        return UsageError(self, "%s takes one TEXT", name);
    if (std::strcmp(name, "pad") == 0)
        return UsageError(self, "pad takes TEXT, LENGTH and an optional PAD character");
    return UsageError(self, "unknown subcommand '%s'", name);
}

}  // namespace

const Command kTextCommand = {
    "text",
    "trim, test for blanks, pad or cut, and unquote a text",
    "Usage: morvex text strip TEXT\n"
    "       morvex text blank TEXT\n"
    "       morvex text pad TEXT LENGTH [PAD]\n"
    "       morvex text unquote TEXT\n"
    "\n"
    "strip prints TEXT without the spaces and tabs at its ends. blank prints yes\n"
    "(exit status 0) when TEXT is empty or only blanks (space, tab, LF, VT, FF,\n"
    "CR), else no (exit status 1). pad prints TEXT padded with PAD (a space by\n"
    "default) or cut to exactly LENGTH bytes. unquote prints TEXT without one\n"
    "pair of enclosing double quotes.\n",
    nullptr,
    Run,
};

}  // namespace cli
