// The kinds of message the tool prints, so that every command words them
// alike, each on one line of stderr. A message is made whole and then
// written at once, so that the messages of runs that share a stderr do not
// mix within a line.
#include <cstdarg>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

#include "cli.h"

namespace cli {

namespace {

// A name with a newline must not start a second line that reads like
// another message.
std::string ControlsShown(const std::string &text)
{
    std::string escaped;
    for (unsigned char c : text) {
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char code[5];  // a backslash, an x and two digits always fit
            (void)std::snprintf(code, sizeof code, "\\x%02x", c);
            escaped += code;
        } else {
            escaped += char(c);
        }
    }
    return escaped;
}

std::string Tool(const Command &command)
{
    return command.name[0] != '\0' ? std::string("morvex ") + command.name : "morvex";
}

std::string Line(const Command &command, const std::string &message)
{
    return Tool(command) + ": " + ControlsShown(message) + "\n";
}

// Straight to the descriptor: the Windows runtime writes an unbuffered
// stream a byte at a time.
void Put(const std::string &text)
{
#ifdef _WIN32
    _write(2, text.data(), unsigned(text.size()));
#else
    for (std::size_t done = 0; done < text.size();) {
        ssize_t written = write(2, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += std::size_t(written);
    }
#endif
}

}  // namespace

int UsageError(const Command &command, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = Formatted(format, args);
    va_end(args);
    Put(Line(command, message) + "Try '" + Tool(command) + " --help' for more information.\n");
    return kUsage;
}

int Failure(const Command &command, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Put(Line(command, Formatted(format, args)));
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
    Put(Line(command, message));
    return kFalse;
}

}  // namespace cli
