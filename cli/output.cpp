// Standard output, checked: a full disk, a closed descriptor or a reader
// gone away must not pass for a done job. The first failure is kept with
// its errno, since the final flush of what is left may fail for another
// reason or not at all. errno is left as it was, so that printing never
// hides the cause of a library call that a command reports after it.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli.h"

namespace cli {

namespace {

bool failed = false;
int firstError = 0;

// Runs one write of stdout and keeps the errno of the first that fails.
template <typename Write>
void Checked(Write write)
{
    int saved = errno;
    errno = 0;
    bool ok = write();
    if (!ok && !failed) {
        failed = true;
        firstError = errno;
    }
    errno = saved;
}

}  // namespace

std::string Formatted(const char *format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    std::string text(std::size_t(length), '\0');
    // The length was measured with the same format and arguments.
    (void)std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

// Formatted first and then written: MinGW's printf does not pass on the
// errno of the runtime's failing write, which the message needs.
void Print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Formatted(format, args);
    va_end(args);
    PrintBytes(text.data(), text.size());
}

void PrintText(const char *text)
{
    Checked([&] { return std::fputs(text, stdout) >= 0; });
}

void PrintBytes(const char *bytes, std::size_t count)
{
    Checked([&] { return std::fwrite(bytes, 1, count, stdout) == count; });
}

int FinishOutput(const Command &command, int status)
{
    Checked([] { return std::fflush(stdout) == 0 && !std::ferror(stdout); });
    if (!failed)
        return status;
    if (firstError != 0)
        Failure(command, "write error: %s", std::strerror(firstError));
    else
        Failure(command, "write error");
    return status == kUsage ? kUsage : kFalse;
}

}  // namespace cli
