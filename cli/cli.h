// The morvex command-line tool: one Command per group of library calls.
// Every command answers with the exit status: 0 yes or done, 1 no or
// failed, 2 wrong usage; messages go to stderr as one line each.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "morvex.h"

namespace cli {

enum Status { kOk = 0, kFalse = 1, kUsage = 2 };

// One option of a command, -letter and --name; value names the argument
// that the option takes (nullptr for a flag).
struct Option {
    char letter;
    const char *name;
    const char *value;
    const char *description;  // one line for the command's --help
};

// What the options of a command line said, by letter: nullptr for an
// option not given, "" for a flag given, else the last value given.
struct OptionValues {
    const char *of[256] = {};

    bool Given(char letter) const { return of[(unsigned char)letter] != nullptr; }
};

struct Command {
    const char *name;
    const char *summary;     // one line for `morvex --help`
    const char *help;        // `morvex NAME --help`, before the list of options
    const Option *options;   // ends with an option without a name; nullptr for none
    // The operands after the command's name, options taken out.
    int (*run)(const Command &self, int argc, char **argv, const OptionValues &options);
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

// What the words of a command line ask for, once the options are sorted out.
enum class Request { kRun, kHelp, kVersion, kUsageError };

// Sorts words into options and operands as GNU tools do: options may stand
// before, between and after the operands, "--" ends them, -xy is -x -y, and
// a long option may be cut to any prefix that names one option alone.
// --help (-h) and --version belong to every command. A word that starts
// with '-' and no letter (-1, -.5, -) is an operand, so that negative
// numbers need no "--". The operands end up at the start of words, in
// their order, their count in *count. With stopAtOperand the first operand
// ends the options (the tool's own, before a command's name). A wrong
// option is reported as a usage error of command.
Request SortArguments(const Command &command, bool stopAtOperand, int *count, char **words,
                      OptionValues *values);

// `morvex NAME --help`: the command's text, then its options.
void PrintHelp(const Command &command);
// The answer of --version: PROGRAM (Morvex) VERSION, then the copyright
// and the licence.
void PrintVersion(const char *program);

// Standard output. Every write goes through these, so that the first one
// that fails is remembered with its cause; FinishOutput flushes and, when
// anything failed, says "write error" and turns status into kFalse.
[[gnu::format(printf, 1, 2)]] void Print(const char *format, ...);
std::string Formatted(const char *format, va_list args);
void PrintText(const char *text);
void PrintBytes(const char *bytes, std::size_t count);
int FinishOutput(const Command &command, int status);

// "morvex NAME: MESSAGE", then "Try 'morvex NAME --help' for more
// information." on stderr; returns kUsage.
[[gnu::format(printf, 2, 3)]] int UsageError(const Command &command, const char *format, ...);
// "morvex NAME: MESSAGE" on stderr; returns kFalse. Control characters of
// the message (a file name's newline) are shown escaped, so that a message
// stays one line.
[[gnu::format(printf, 2, 3)]] int Failure(const Command &command, const char *format, ...);

// Where a failed library call leaves its cause: the C runtime's errno, or
// on Windows the kernel's last error for the calls that end in the kernel.
enum class Cause { kRuntime, kKernel };
// Forgets the causes that earlier calls left, before a call to explain.
void ForgetCauses();
// The platform's text for the cause the call left ("No such file or
// directory"), or nullptr when it left none.
const char *CauseText(Cause cause);
// Failure with ": CAUSE" after the message when the call left one.
[[gnu::format(printf, 3, 4)]] int FailureBecause(const Command &command, Cause cause,
                                                 const char *format, ...);

// A whole integer, decimal or 0x-prefixed hex, between low and high; false
// for anything else (blanks, a trailing letter, a value out of range).
bool ParseInteger(const char *text, long long low, long long high, long long *value);

// Prints "valid TEXT" or "invalid TEXT" for each of the texts, as check
// judges it; kOk when every one is valid, else kFalse.
int PrintVerdicts(int(UTL_CALL *check)(const char *text), int count, char **texts);

// The name a checksum line shows: a name with a line break (CR or LF) gets
// its backslashes doubled, \n for LF and \r for CR, and needs the line to
// start with a backslash; any other name stands as it is.
bool NeedsEscape(const char *name);
std::string Escaped(const char *name);
// The name back from its escaped form; false for a lone backslash or an
// escape other than \\, \n and \r.
bool Unescape(const std::string &escaped, std::string *name);

// crc: the checksum of a file by UtlFileCRC, of standard input for "-";
// the name as messages show it; the check of lists that crc printed.
bool ChecksumOf(const char *name, unsigned short *checksum);
std::string Shown(const char *name);
// After a failed read of name: errno EACCES becomes EISDIR where name is a
// directory.
void NameDirectoryCause(const char *name);
int CheckLists(const Command &self, int count, char **lists);

// A path that UtlFileCRC reads standard input through; "" with errno set
// when there is none. ReleaseStandardInput undoes what it took.
std::string StandardInputPath();
void ReleaseStandardInput(const std::string &path);

}  // namespace cli
