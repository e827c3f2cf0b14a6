// morvex mkdir, exists and copy: drives, directories and files on disk.
#include <cerrno>
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// The longest path that the library's functions take, in bytes.
constexpr int kLongestPath = 260;

// Takes the paths in order and returns at the first failure, so the later ones are never tried.
// UtlDirectoryCreate reports only success or failure, so the reason is narrowed down afterwards:
// first the length, then the form of the name, and last the errno that the call left.
int MakeDirectories(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc == 0)
        return UsageError(self, "one PATH or more expected");
    for (int i = 0; i < argc; ++i) {
        // Cleared for each path, or an errno left while an earlier path succeeded could be printed
        // as the reason for this one.
        ForgetCauses();
        if (UtlDirectoryCreate(argv[i]))
            continue;
        // Saved at once because UtlDirNameValid below may change errno, and put back before
        // FailureBecause, which reads it through CauseText.
        int error = errno;
        // The terminating NUL is not counted: a path of 260 bytes goes on to the name check, one
        // of 261 is reported here.
        if (std::strlen(argv[i]) > std::size_t(kLongestPath))
            return Failure(self, "cannot create '%s': a path of more than %d bytes is too long "
                                 "for the library", argv[i], kLongestPath);
        if (!UtlDirNameValid(argv[i]))
            return Failure(self, "cannot create '%s': an invalid directory name", argv[i]);
        errno = error;
        return FailureBecause(self, Cause::kRuntime, "cannot create every directory of '%s'",
                              argv[i]);
    }
    return kOk;
}

// "No" is an answer, not an error: it goes to standard output and nothing to stderr, though its
// exit status 1 is also that of a failure. Scripts can tell a wrong kind or operand count apart by
// status 2.
int Exists(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc != 2)
        return UsageError(self, "drive or dir and one PATH expected");
    int exists;
    if (std::strcmp(argv[0], "drive") == 0)
        exists = UtlDriveExists(argv[1]);
    else if (std::strcmp(argv[0], "dir") == 0)
        exists = UtlDirectoryExists(argv[1]);
    else
        return UsageError(self, "unknown kind '%s': drive or dir expected", argv[0]);
    Print("%s\n", exists ? "yes" : "no");
    return exists ? kOk : kFalse;
}

int Copy(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc != 2)
        return UsageError(self, "SOURCE and DESTINATION expected");
    // On Windows the reason is read from the kernel's last error, elsewhere from errno; this
    // clears both, so a stale value cannot pass for the copy's.
    ForgetCauses();
    if (!UtlFileCopy(argv[0], argv[1]))
        return FailureBecause(self, Cause::kKernel, "cannot copy '%s' to '%s'", argv[0], argv[1]);
    return kOk;
}

}  // namespace

// Without an option list, SortArguments accepts just --help, -h and --version here and rejects
// other options before MakeDirectories runs. A PATH such as -logs therefore has to follow "--", or
// its l is taken for an unknown option.
const Command kMkdirCommand = {
    "mkdir",
    "create every missing directory along each path",
    "Usage: morvex mkdir PATH...\n"
    "\n"
    "Creates each PATH with every missing directory above it; directories that\n"
    "exist already are passed over. Stops at the first PATH that fails (exit\n"
    "status 1) and says why: its name is invalid, its drive is missing, or a\n"
    "file stands in the way; the directories made before stay.\n",
    nullptr,
    MakeDirectories,
};

const Command kExistsCommand = {
    "exists",
    "tell whether the drive or share of a path, or a directory, exists",
    "Usage: morvex exists drive PATH\n"
    "       morvex exists dir PATH\n"
    "\n"
    "Prints yes (exit status 0) or no (exit status 1). drive: the drive letter or\n"
    "the \\\\server\\share of PATH exists; a path without either counts as yes.\n"
    "dir: PATH is an existing directory (for \\\\server\\share\\... paths: exists).\n",
    nullptr,
    Exists,
};

const Command kCopyCommand = {
    "copy",
    "copy a file, replacing the destination",
    "Usage: morvex copy SOURCE DESTINATION\n"
    "\n"
    "Copies the file SOURCE to DESTINATION, replacing a file of that name.\n"
    "Exit status 1 when the copy fails, with the system's reason.\n",
    nullptr,
    Copy,
};

}  // namespace cli
