// morvex crc [-b] [-c] [FILE]...: the CRC-16 of files, and the check of
// the lists it prints.
#include <cerrno>
#include <cstring>
#include <string>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// Computes and prints one checksum line per operand, or hands the operands to CheckLists when they
// are lists to verify. Both ways reach the library through ChecksumOf, which turns "-" into a path
// that the library can open. The file mode is a library-wide default, so it has to be set before
// the first checksum is taken. Causes of failure travel in errno: it is cleared before each call
// and must survive until the message is built.
const Option kOptions[] = {
    {'b', "binary", nullptr, "read the bytes as stored, not in text mode"},
    {'c', "check", nullptr, "check the files named in FILEs, lists that crc printed"},
    {},
};

int Run(const Command &self, int argc, char **argv, const OptionValues &options)
{
    // Binary mode checksums the bytes as stored; the default text mode reads
    // CR LF as LF and stops at the first Ctrl-Z, as the library's callers see.
    if (options.Given('b'))
        UtlSetDefaultFileMode(UTL_O_BINARY);
    // Stands in for an absent operand list. The arrays are writable because argv is char **, which
    // a string literal does not convert to.
    static char standardInput[] = "-";
    static char *onlyStandardInput[] = {standardInput};
    if (argc == 0) {
        argc = 1;
        argv = onlyStandardInput;
    }
    // Comes after the mode is set, so that -b also governs how the listed files are read again.
    if (options.Given('c'))
        return CheckLists(self, argc, argv);
    int status = kOk;
    for (int i = 0; i < argc; ++i) {
        unsigned short checksum = 0;
        ForgetCauses();
        if (!ChecksumOf(argv[i], &checksum)) {
            status = FailureBecause(self, Cause::kRuntime, "cannot read %s", Shown(argv[i]).c_str());
            // No line is printed for an unreadable file, but the others still get theirs; the
            // status stays kFalse.
            continue;
        }
        // ParseChecksumLine expects this layout: checksum 255 of a.txt prints as "00ff  a.txt",
        // zero-padded to four digits. Change both together.
        if (NeedsEscape(argv[i]))
            Print("\\%04x  %s\n", checksum, Escaped(argv[i]).c_str());
        else
            Print("%04x  %s\n", checksum, argv[i]);
    }
    return status;
}

}  // namespace

bool ChecksumOf(const char *name, unsigned short *checksum)
{
    if (std::strcmp(name, "-") != 0) {
        if (UtlFileCRC(name, checksum) != 0)
            return true;
        NameDirectoryCause(name);
        return false;
    }
    std::string path = StandardInputPath();
    if (path.empty())
        return false;
    bool read = UtlFileCRC(path.c_str(), checksum) != 0;
    int error = errno;
    ReleaseStandardInput(path);
    errno = error;
    return read;
}

// The Windows runtime refuses to open a directory with "Permission denied",
// and the library answers so on every build; the user is told the cause.
void NameDirectoryCause(const char *name)
{
    if (errno == EACCES)
        errno = UtlDirectoryExists(name) != 0 ? EISDIR : EACCES;
}

// Only the exact word "-" means standard input; a file of that name can be reached as "./-", which
// is shown in quotes.
std::string Shown(const char *name)
{
    if (std::strcmp(name, "-") == 0)
        return "standard input";
    return std::string("'") + name + "'";
}

const Command kCrcCommand = {
    "crc",
    "print the CRC-16 of files, or check a list of them",
    "Usage: morvex crc [OPTION]... [FILE]...\n"
    "\n"
    "Prints the CRC-16/ARC of each FILE as four hex digits, two spaces and the\n"
    "name; with no FILE, or where FILE is -, of standard input. Files are read\n"
    "in text mode, CR LF as LF and up to the first Ctrl-Z, unless --binary is\n"
    "given. A name with a line break is shown escaped (\\\\ for \\, \\n, \\r) on a\n"
    "line that starts with a backslash, as sha1sum shows it.\n"
    "\n"
    "With --check, each FILE is such a list: every file it names is read again\n"
    "in the mode that the options give, and NAME: OK or NAME: FAILED printed.\n"
    "\n"
    "Exit status 1 when any FILE cannot be read, or with --check when any\n"
    "checksum differs, a file cannot be read or a line is no checksum line.\n",
    kOptions,
    Run,
};

}  // namespace cli
