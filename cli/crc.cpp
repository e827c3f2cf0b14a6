// morvex crc [--binary] FILE...: the CRC-16 of files.
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#endif

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// Binary mode checksums the bytes as stored; the default text mode reads
// CR LF as LF and stops at the first Ctrl-Z, as the library's callers see.
void UseBinaryMode()
{
#ifdef _WIN32
    _fmode = _O_BINARY;
#else
    UtlSetDefaultFileMode(UTL_O_BINARY);
#endif
}

int Run(const Command &self, int argc, char **argv)
{
    if (argc > 0 && std::strcmp(argv[0], "--binary") == 0) {
        UseBinaryMode();
        --argc;
        ++argv;
    }
    if (argc == 0)
        return UsageError(self, "one FILE or more expected");
    int status = kOk;
    for (int i = 0; i < argc; ++i) {
        unsigned short checksum = 0;
        if (UtlFileCRC(argv[i], &checksum))
            std::printf("%04x  %s\n", checksum, argv[i]);
        else
            status = Failure(self, "cannot read '%s'", argv[i]);
    }
    return status;
}

}  // namespace

const Command kCrcCommand = {
    "crc",
    "print the CRC-16 of files",
    "Usage: morvex crc [--binary] FILE...\n"
    "\n"
    "Prints the CRC-16/ARC of each FILE as four hex digits and the name. Files\n"
    "are read in text mode, CR LF as LF and up to the first Ctrl-Z, unless\n"
    "--binary is given. Exit status 1 when any FILE cannot be read.\n",
    Run,
};

}  // namespace cli
