// morvex free and lfn: what the volume of a path offers.

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

int Free(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc != 1)
        return UsageError(self, "one PATH expected");
    // Has to come before the query: the test below takes any cause it finds as proof that this
    // query failed, so an older one would turn a full volume into a failure.
    ForgetCauses();
    // 0 is ambiguous, standing for a full volume as well as for no answer; the recorded cause
    // decides which message is given. Any other value is a success.
    unsigned int bytes = UtlGetDiskFreeSpace(argv[0]);
    int status = kOk;
    // A query that fails leaves its cause; a full volume leaves none.
    if (bytes == 0 && CauseText(Cause::kKernel) != nullptr)
        status = FailureBecause(self, Cause::kKernel, "no free space reported for '%s'", argv[0]);
    else if (bytes == 0)
        status = Failure(self, "no free space reported for '%s' (a full volume or a failed query)",
                         argv[0]);
    // The figure is printed after a failure as well, so a script still reads one number, 0, from
    // stdout and learns of the trouble from the exit status.
    Print("%u\n", bytes);
    return status;
}

int LongNames(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc != 1)
        return UsageError(self, "one PATH expected");
    // The answer is given twice, as a word and as the exit status. A no is a result and not an
    // error, so no message goes with it.
    bool supported = UtlLongFilenameSupported(argv[0]) != 0;
    Print("%s\n", supported ? "yes" : "no");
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
    nullptr,
    Free,
};

const Command kLfnCommand = {
    "lfn",
    "tell whether the volume of a path allows long file names",
    "Usage: morvex lfn PATH\n"
    "\n"
    "Prints yes (exit status 0) when the volume that holds PATH allows names\n"
    "longer than 8.3, else no (exit status 1). A path without a root of its own\n"
    "asks about the volume of the current directory; on Linux a path from / asks\n"
    "about the volume it lies on.\n",
    nullptr,
    LongNames,
};

}  // namespace cli
