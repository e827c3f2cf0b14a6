// morvex free and lfn: what the volume of a path offers.
#include <cstdio>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

int Free(const Command &self, int argc, char **argv)
{
    if (argc != 1)
        return UsageError(self, "one PATH expected");
    unsigned int bytes = UtlGetDiskFreeSpace(argv[0]);
    std::printf("%u\n", bytes);
    if (bytes == 0)
        return Failure(self, "no free space reported for '%s' (a full volume or a failed query)",
                       argv[0]);
    return kOk;
}

int LongNames(const Command &self, int argc, char **argv)
{
    if (argc != 1)
        return UsageError(self, "one PATH expected");
    bool supported = UtlLongFilenameSupported(argv[0]) != 0;
    std::printf("%s\n", supported ? "yes" : "no");
    return supported ? kOk : kFalse;
}

}  // namespace

const Command kFreeCommand = {
    "free",
    "print the free bytes of the volume of a path",
    "Usage: morvex free PATH\n"
    "\n"
    "Prints the free bytes of the volume that holds PATH, 4294967295 for 4 GiB or\n"
    "more. 0 (exit status 1) means a full volume or that no query gave a figure.\n",
    Free,
};

const Command kLfnCommand = {
    "lfn",
    "tell whether the volume of a path allows long file names",
    "Usage: morvex lfn PATH\n"
    "\n"
    "Prints yes (exit status 0) when the volume that holds PATH allows names\n"
    "longer than 8.3, else no (exit status 1). A path without a root of its own\n"
    "asks about the volume of the current directory.\n",
    LongNames,
};

}  // namespace cli
