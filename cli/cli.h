// The morvex command-line tool: one Command per group of library calls.
// Every command answers with the exit status: 0 yes or done, 1 no or
// failed, 2 wrong usage; messages go to stderr as one line each.
#pragma once

#include "morvex.h"

namespace cli {

enum Status { kOk = 0, kFalse = 1, kUsage = 2 };

struct Command {
    const char *name;
    const char *summary;  // one line for `morvex --help`
    const char *help;     // the full text of `morvex NAME --help`
    // The words after the command's name.
    int (*run)(const Command &self, int argc, char **argv);
};

extern const Command kBlockCommand;
extern const Command kCheckCommand;
extern const Command kCopyCommand;
extern const Command kCrcCommand;
extern const Command kExistsCommand;
extern const Command kFreeCommand;
extern const Command kLfnCommand;
extern const Command kMaskCommand;
extern const Command kMkdirCommand;
extern const Command kNumCommand;
extern const Command kOptionsCommand;
extern const Command kTextCommand;
extern const Command kTimeCommand;

// "morvex NAME: MESSAGE (see morvex NAME --help)" on stderr; returns kUsage.
[[gnu::format(printf, 2, 3)]] int UsageError(const Command &command, const char *format, ...);
// "morvex NAME: MESSAGE" on stderr; returns kFalse.
[[gnu::format(printf, 2, 3)]] int Failure(const Command &command, const char *format, ...);

// The answer of --version: PROGRAM (Morvex) VERSION, then the copyright
// and the licence.
void PrintVersion(const char *program);

// A whole integer, decimal or 0x-prefixed hex, between low and high; false
// for anything else (blanks, a trailing letter, a value out of range).
bool ParseInteger(const char *text, long long low, long long high, long long *value);

// Prints "valid TEXT" or "invalid TEXT" for each of the texts, as check
// judges it; kOk when every one is valid, else kFalse.
int PrintVerdicts(int(UTL_CALL *check)(const char *text), int count, char **texts);

}  // namespace cli
