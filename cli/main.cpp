// morvex COMMAND [ARG...]: the library on the command line, for scripts and
// for trying a call out.
#include <cstring>

#include "cli.h"

namespace {

// Finds the command that the first operand names and runs it, turning its result into the exit
// status. The words are sorted twice: main takes the tool's own options up to the command's name,
// then RunCommand sorts what follows by that command's option list and calls it through its run
// pointer. Both passes reorder argv in place and lower the count, so code after them must go by
// count and words, not argc. This table serves both the lookup and the overview, so a command left
// out of it can be neither run nor listed.
const cli::Command *const kCommands[] = {
    &cli::kBlockCommand,
    &cli::kCheckCommand,
    &cli::kCopyCommand,
    &cli::kCrcCommand,
    &cli::kExistsCommand,
    &cli::kFreeCommand,
    &cli::kLfnCommand,
    &cli::kMaskCommand,
    &cli::kMkdirCommand,
    &cli::kNumCommand,
    &cli::kOptionsCommand,
    &cli::kTextCommand,
    &cli::kTimeCommand,
};

// The tool itself, for its own options and messages before a command.
const cli::Command kTool = {"", "", "", nullptr, nullptr};

void PrintOverview()
{
    cli::PrintText("Usage: morvex COMMAND [OPTION]... [ARG]...\n"
                   "  or:  morvex [COMMAND] --help\n"
                   "  or:  morvex [COMMAND] --version\n"
                   "\n"
                   "Commands:\n");
    // Listed in table order; a name longer than 8 characters would push its summary out of the
    // column.
    for (const cli::Command *command : kCommands)
        cli::Print("  %-8s %s\n", command->name, command->summary);
    cli::PrintText("\n"
                   "Options go before, between or after the arguments; -- ends them, and a\n"
                   "negative number such as -1 is an argument.\n"
                   "\n"
                   "Exit status: 0 yes or done, 1 no or failed, 2 wrong usage\n");
}

// The whole name must match, case included: unlike long options, commands cannot be shortened.
const cli::Command *FindCommand(const char *name)
{
    for (const cli::Command *command : kCommands)
        if (std::strcmp(name, command->name) == 0)
            return command;
    return nullptr;
}

// The options are sorted completely before run is called, so "mkdir a --help" prints the help and
// creates nothing.
int RunCommand(const cli::Command &command, int count, char **words)
{
    cli::OptionValues options;
    switch (cli::SortArguments(command, false, &count, words, &options)) {
    case cli::Request::kHelp:
        cli::PrintHelp(command);
        return cli::kOk;
    case cli::Request::kVersion: {
        // The temporary string lives until PrintVersion returns, which keeps the pointer valid
        // during the call.
        cli::PrintVersion((std::string("morvex ") + command.name).c_str());
        return cli::kOk;
    }
    case cli::Request::kUsageError:
        return cli::kUsage;
    case cli::Request::kRun:
        break;
    }
    return command.run(command, count, words, options);
}

}  // namespace

int main(int argc, char **argv)
{
    int count = argc - 1;
    char **words = argv + 1;
    cli::OptionValues none;
    // Stopping at the first operand leaves the command's options alone: for "crc -b x" all three
    // words remain, and RunCommand gets "-b x". Otherwise -b would be rejected here as an option
    // of the tool.
    switch (cli::SortArguments(kTool, true, &count, words, &none)) {
    case cli::Request::kHelp:
        PrintOverview();
        return cli::FinishOutput(kTool, cli::kOk);
    case cli::Request::kVersion:
        cli::PrintVersion("morvex");
        return cli::FinishOutput(kTool, cli::kOk);
    case cli::Request::kUsageError:
        return cli::kUsage;
    case cli::Request::kRun:
        break;
    }
    if (count == 0)
        return cli::UsageError(kTool, "a command expected");
    const cli::Command *command = FindCommand(words[0]);
    if (command == nullptr)
        return cli::UsageError(kTool, "unknown command '%s'", words[0]);
    // The command runs while the arguments are evaluated, so FinishOutput sees all of its output
    // and can still change its status.
    return cli::FinishOutput(*command, RunCommand(*command, count - 1, words + 1));
}
