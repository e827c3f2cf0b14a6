// morvex check file|base|dir: name validation, without touching the disk.
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// Ties a word of the command line to the library function that judges names of that kind. The
// pointer type carries UTL_CALL because the calling convention must match the library's.
struct Kind {
    const char *name;
    int(UTL_CALL *valid)(const char *text);
};

// Run searches this table, so a new row is accepted at once; the usage messages and the help text
// spell out the kinds separately.
const Kind kKinds[] = {
    {"file", UtlFilenameValid},
    {"base", UtlBaseFilenameValid},
    {"dir", UtlDirNameValid},
};

int Run(const Command &self, int argc, char **argv, const OptionValues &)
{
    // The kind and at least one name make two words.
    if (argc < 2)
        return UsageError(self, "file, base or dir and one NAME or more expected");
    for (const Kind &kind : kKinds) {
        if (std::strcmp(argv[0], kind.name) != 0)
            continue;
        // Skips the kind word, so that only the names are judged, and passes the result on as the
        // command's own.
        return PrintVerdicts(kind.valid, argc - 1, argv + 1);
    }
    return UsageError(self, "unknown kind '%s': file, base or dir expected", argv[0]);
}

}  // namespace

const Command kCheckCommand = {
    "check",
    "check file, base and directory names against the naming rules",
    "Usage: morvex check file|base|dir NAME...\n"
    "\n"
    "Prints 'valid NAME' or 'invalid NAME' for each NAME and exits with 1 when any\n"
    "is invalid. base: one name without directory or extension (characters and\n"
    "reserved device names such as CON or LPT1). file: the last component of a\n"
    "path, base name and extension. dir: every component of a directory path.\n"
    "A NAME with a line break is printed as a checksum line prints it: the line\n"
    "starts with a backslash, and \\\\, \\n and \\r stand for a backslash, LF and CR.\n"
    "Nothing on disk is looked at.\n",
    nullptr,
    Run,
};

}  // namespace cli
