// The two kinds of message the tool prints, so that every command words them alike.
#include <cstdarg>
#include <cstdio>

#include "cli.h"

namespace cli {

namespace {

void Print(const Command &command, const char *format, va_list args)
{
    std::fprintf(stderr, "morvex %s: ", command.name);
    std::vfprintf(stderr, format, args);
}

}  // namespace

int UsageError(const Command &command, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Print(command, format, args);
    va_end(args);
    std::fprintf(stderr, " (see morvex %s --help)\n", command.name);
    return kUsage;
}

int Failure(const Command &command, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Print(command, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return kFalse;
}

}  // namespace cli
