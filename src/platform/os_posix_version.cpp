// The version record on Linux: the NT family, which has every service the
// library asks for, with the kernel's own version numbers.
#include <sys/utsname.h>

#include <cerrno>

#include "os.h"

namespace {

// The next number of a release such as "6.1.0-13-amd64", 0 where there is none.
unsigned int NextNumber(const char *&p)
{
    unsigned int value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<unsigned int>(*p - '0');
    if (*p == '.')
        ++p;
    return value;
}

}  // namespace

namespace platform {

constexpr unsigned int kPlatformNt = 2;

int GetVersionExA(VersionInfo *info)
{
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(VersionInfo)) {
        errno = EINVAL;
        return 0;
    }
    struct utsname names;
    const char *release = uname(&names) == 0 ? names.release : "";
    info->dwMajorVersion = NextNumber(release);
    info->dwMinorVersion = NextNumber(release);
    info->dwBuildNumber = NextNumber(release);
    info->dwPlatformId = kPlatformNt;
    info->szCSDVersion[0] = '\0';
    return 1;
}

}  // namespace platform
