// Why a library call failed, in the platform's own words. The functions
// report nothing but their result; the runtime's errno, or on Windows the
// kernel's last error where a call ends in the kernel (copy, volume
// queries), is the only detail they leave.
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#include "cli.h"

namespace cli {

void ForgetCauses()
{
    errno = 0;
#ifdef _WIN32
    SetLastError(0);
#endif
}

const char *CauseText(Cause cause)
{
#ifdef _WIN32
    if (cause == Cause::kKernel) {
        DWORD error = GetLastError();
        if (error == 0)
            return nullptr;
        static char text[512];
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, text, sizeof text, nullptr);
        // The system's texts end in a full stop and CR LF; a message goes on.
        while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' ||
                              text[length - 1] == '.' || text[length - 1] == ' '))
            --length;
        if (length == 0)
            (void)std::snprintf(text, sizeof text, "system error %lu", (unsigned long)error);
        else
            text[length] = '\0';
        return text;
    }
#else
    (void)cause;
#endif
    return errno != 0 ? std::strerror(errno) : nullptr;
}

}  // namespace cli
