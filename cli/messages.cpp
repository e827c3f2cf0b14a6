// The kinds of message the tool prints, so that every command words them
// alike, each on one line of stderr.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "cli.h"

namespace cli {

namespace {

// A name with a newline must not start a second line that reads like
// another message.
void PutEscaped(const std::string &text)
{
    for (unsigned char c : text) {
        if (c == '\n')
            std::fputs("\\n", stderr);
        else if (c == '\r')
            std::fputs("\\r", stderr);
        else if (c == '\t')
            std::fputs("\\t", stderr);
        else if (c < 0x20 || c == 0x7F)
            std::fprintf(stderr, "\\x%02x", c);
        else
            std::fputc(c, stderr);
    }
}

void PutLine(const Command &command, const std::string &message)
{
    std::fprintf(stderr, "morvex%s%s: ", command.name[0] != '\0' ? " " : "", command.name);
    PutEscaped(message);
    std::fputc('\n', stderr);
}

}  // namespace

int UsageError(const Command &command, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    PutLine(command, Formatted(format, args));
    va_end(args);
    std::fprintf(stderr, "Try 'morvex%s%s --help' for more information.\n",
                 command.name[0] != '\0' ? " " : "", command.name);
    return kUsage;
}

int Failure(const Command &command, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    PutLine(command, Formatted(format, args));
    va_end(args);
    return kFalse;
}

int FailureBecause(const Command &command, Cause cause, const char *format, ...)
{
    const char *why = CauseText(cause);
    va_list args;
    va_start(args, format);
    std::string message = Formatted(format, args);
    va_end(args);
    if (why != nullptr)
        message += std::string(": ") + why;
    PutLine(command, message);
    return kFalse;
}

}  // namespace cli
