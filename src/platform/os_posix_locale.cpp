// The locale service on POSIX: the process's environment locale stands for
// the system default, and it is read afresh on each call, without touching
// the locale the process itself runs in.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>

#include "platform/os.h"

namespace platform {

namespace {

// The same order of variables in which setlocale reads the environment.
const char *EnvironmentNumericLocale()
{
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char *name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0')
            return name;
    }
    return "C";
}

// A text and its terminator into the caller's buffer the way the kernel
// does it: size 0 asks for the size needed, a short buffer fails.
int CopyLocaleText(const char *text, char *data, int size)
{
    const int needed = static_cast<int>(std::strlen(text)) + 1;
    if (size == 0)
        return needed;
    if (data == nullptr || size < needed)
        return 0;
    std::memcpy(data, text, static_cast<std::size_t>(needed));
    return needed;
}

}  // namespace

int GetLocaleInfoA(unsigned int locale, unsigned int type, char *data, int size)
{
    if (locale != LOCALE_SYSTEM_DEFAULT || type != LOCALE_SDECIMAL)
        return 0;
    // A locale the machine does not have leaves a program in the C locale.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, EnvironmentNumericLocale(), locale_t{});
    if (numeric == locale_t{})
        return CopyLocaleText(".", data, size);
    const int result = CopyLocaleText(nl_langinfo_l(RADIXCHAR, numeric), data, size);
    freelocale(numeric);
    return result;
}

}  // namespace platform
