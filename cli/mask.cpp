// morvex mask to-letter|to-mask: security masks and their letters.
#include <cstdio>
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// Translates between masks and letters in two passes over the operands: the first only validates,
// the second prints. The first operand chooses the direction for all the rest. Since validation
// ends the run at the first bad operand, a script gets either a line for every operand or none.
int Run(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc < 2) {
        // A lone word is either unknown, which is worth naming, or a known direction without
        // operands, which gets the general message.
        if (argc == 1 && std::strcmp(argv[0], "to-letter") != 0 && std::strcmp(argv[0], "to-mask") != 0)
            return UsageError(self, "unknown subcommand '%s'", argv[0]);
        return UsageError(self, "to-letter MASK... or to-mask LETTER... expected");
    }
    bool toLetter = std::strcmp(argv[0], "to-letter") == 0;
    if (!toLetter && std::strcmp(argv[0], "to-mask") != 0)
        return UsageError(self, "unknown subcommand '%s'", argv[0]);
    // Check every argument before answering, so that a bad one prints nothing.
    for (int i = 1; i < argc; ++i) {
        long long mask = 0;
        if (toLetter && !ParseInteger(argv[i], 0, 0xFFFF, &mask))
            return UsageError(self, "'%s' is no mask from 0 to 0xFFFF", argv[i]);
        // The empty string is tested first, so index 1 is never past the end. One character means
        // one byte: a letter that UTF-8 encodes in two is refused.
        if (!toLetter && (argv[i][0] == '\0' || argv[i][1] != '\0'))
            return UsageError(self, "'%s' is not one character", argv[i]);
    }
    for (int i = 1; i < argc; ++i) {
        long long mask = 0;
        // Parses again to get the value, which the first pass did not keep. It cannot fail here,
        // so the else branch serves to-mask alone.
        if (toLetter && ParseInteger(argv[i], 0, 0xFFFF, &mask))
            Print("%c\n", UtlSecMapMaskToChar((unsigned short)mask));
        else
            Print("0x%04X\n", (unsigned)UtlSecMapCharToMask(argv[i][0]));
    }
    return kOk;
}

}  // namespace

// Converting there and back can lose bits: 0x0006 has bits 1 and 2 set and gives C, but C gives
// 0x0004.
const Command kMaskCommand = {
    "mask",
    "map a 16-bit security mask to its letter, or a letter to its mask",
    "Usage: morvex mask to-letter MASK...\n"
    "       morvex mask to-mask LETTER...\n"
    "\n"
    "to-letter prints, for each MASK (decimal, or hex with 0x), the letter of its\n"
    "highest set bit: A for bit 0 up to P for bit 15, * for 0. to-mask prints, for\n"
    "each one-character LETTER, its mask in hex: 0x0001 for A up to 0x8000 for P,\n"
    "the same for a to p, 0x0000 for *.\n",
    nullptr,
    Run,
};

}  // namespace cli
