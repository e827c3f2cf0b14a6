// morvex block build|split: block strings, "name|data".
#include <cstdio>
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// argv[0] is the subcommand and argc counts it. The two complete forms are tried first with their
// exact word counts; whatever falls through is a usage error, and the tests below only choose its
// wording.
int Run(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc == 3 && std::strcmp(argv[0], "build") == 0) {
        // Room for the longest block: 32 bytes of name, the '|', 255 of data and the terminator
        // make 289.
        char block[289];
        UtlBuildBlock(argv[1], argv[2], block);
        Print("%s\n", block);
        return kOk;
    }
    if (argc == 2 && std::strcmp(argv[0], "split") == 0) {
        // The data output takes the whole rest of the block, however long.
        static char data[32768];
        char name[33];
        // UtlSplitBlock is given no buffer sizes, so the length is checked first. The data is
        // never longer than the block, so a block of up to 32767 bytes fits with its terminator.
        if (std::strlen(argv[1]) >= sizeof data)
            return UsageError(self, "block of more than %u bytes", unsigned(sizeof data - 1));
        UtlSplitBlock(argv[1], name, data);
        Print("%s\n%s\n", name, data);
        return kOk;
    }
    // Has to come before the comparisons below, which read argv[0].
    if (argc == 0)
        return UsageError(self, "build or split expected");
    if (std::strcmp(argv[0], "build") == 0)
        return UsageError(self, "build takes NAME and DATA");
    if (std::strcmp(argv[0], "split") == 0)
        return UsageError(self, "split takes one BLOCK");
    return UsageError(self, "unknown subcommand '%s'", argv[0]);
}

}  // namespace

const Command kBlockCommand = {
    "block",
    "join a name and data into a block string, or split one",
    "Usage: morvex block build NAME DATA\n"
    "       morvex block split BLOCK\n"
    "\n"
    "build prints the block string NAME|DATA, the name cut at 32 bytes and the\n"
    "data at 255. split cuts BLOCK at its first '|' and prints the name (at most\n"
    "32 bytes) on the first line and everything after the '|' on the second;\n"
    "without a '|' the data line is empty.\n",
    nullptr,
    Run,
};

}  // namespace cli
