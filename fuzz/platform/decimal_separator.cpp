// The platform's locale service for the fuzz programs: the separator that
// the input chose, answered as the kernel answers (size 0 asks for the size
// needed, a short buffer fails).
#include "platform/os.h"
#include "system_settings.h"

namespace platform {

int GetLocaleInfoA(unsigned int locale, unsigned int type, char *data, int size)
{
    if (locale != LOCALE_SYSTEM_DEFAULT || type != LOCALE_SDECIMAL)
        return 0;
    const char separator = fuzz::DecimalSeparator();
    const int needed = separator != '\0' ? 2 : 1;
    if (size == 0)
        return needed;
    if (data == nullptr || size < needed)
        return 0;
    data[0] = separator;
    data[needed - 1] = '\0';
    return needed;
}

}  // namespace platform
