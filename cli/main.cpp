// morvex COMMAND [ARG...]: the library on the command line, for scripts and
// for trying a call out.
#include <cstdio>
#include <cstring>

#include "cli.h"

namespace {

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

void PrintOverview(std::FILE *out)
{
    std::fprintf(out, "Usage: morvex COMMAND [ARG]...\n"
                      "  or:  morvex [COMMAND] --help\n"
                      "  or:  morvex [COMMAND] --version\n\nCommands:\n");
    for (const cli::Command *command : kCommands)
        std::fprintf(out, "  %-8s %s\n", command->name, command->summary);
    std::fprintf(out, "\nExit status: 0 yes or done, 1 no or failed, 2 wrong usage\n");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "morvex: a command expected (see morvex --help)\n");
        return cli::kUsage;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintOverview(stdout);
        return cli::kOk;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        cli::PrintVersion("morvex");
        return cli::kOk;
    }
    for (const cli::Command *command : kCommands) {
        if (std::strcmp(argv[1], command->name) != 0)
            continue;
        if (argc > 2 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
            std::fputs(command->help, stdout);
            return cli::kOk;
        }
        if (argc > 2 && std::strcmp(argv[2], "--version") == 0) {
            char program[32];
            std::snprintf(program, sizeof program, "morvex %s", command->name);
            cli::PrintVersion(program);
            return cli::kOk;
        }
        return command->run(*command, argc - 2, argv + 2);
    }
    std::fprintf(stderr, "morvex: unknown command '%s' (see morvex --help)\n", argv[1]);
    return cli::kUsage;
}
