// The locale service on POSIX: the process's environment locale stands for
// the system default. Its name is read afresh on each call, without
// touching the locale the process itself runs in; only a name not resolved
// before loads a locale.
#include <clocale>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include "os_posix_locale_memo.h"
#include "os_posix_system_calls.h"
#include "platform/os.h"

using platform::posix::systemCalls;

namespace platform {

namespace {

// The value in `entry` when it sets the variable that `prefix` names
// (given with its "="), else nullptr. Byte by byte and inline: the
// environment is crossed on every call, and a call to strncmp per entry
// costs more than the rest of the check.
template <std::size_t Size>
const char *ValueOf(const char *entry, const char (&prefix)[Size])
{
    for (std::size_t i = 0; i + 1 < Size; ++i)
        if (entry[i] != prefix[i])
            return nullptr;
    return entry + Size - 1;
}

// LC_ALL, then LC_NUMERIC, then LANG, as setlocale reads the environment,
// each from its first entry as getenv finds it. One pass finds all three
// where three searches would cross the environment whole for each variable
// that is not set; only LC_ALL ends it early.
const char *EnvironmentNumericLocale()
{
    const char *all = nullptr, *numeric = nullptr, *lang = nullptr;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const char *text = *entry;
        if (text[0] != 'L')
            continue;
        const char *value;
        if (all == nullptr && (value = ValueOf(text, "LC_ALL=")) != nullptr) {
            if (value[0] != '\0')
                return value;
            all = value;
        } else if (numeric == nullptr && (value = ValueOf(text, "LC_NUMERIC=")) != nullptr) {
            numeric = value;
        } else if (lang == nullptr && (value = ValueOf(text, "LANG=")) != nullptr) {
            lang = value;
        }
    }
    for (const char *name : {numeric, lang})
        if (name != nullptr && name[0] != '\0')
            return name;
    return "C";
}

// A locale the machine does not have leaves a program in the C locale.
char ResolvedDecimalSeparator(const char *name)
{
    locale_t numeric = systemCalls.newlocale(LC_NUMERIC_MASK, name, locale_t{});
    if (numeric == locale_t{})
        return '.';
    const char separator = systemCalls.nl_langinfo_l(RADIXCHAR, numeric)[0];
    systemCalls.freelocale(numeric);
    return separator;
}

char DecimalSeparatorOf(const char *name)
{
    if (const std::optional<char> known = posix::RecalledDecimalSeparator(name))
        return *known;
    const char separator = ResolvedDecimalSeparator(name);
    posix::RecordDecimalSeparator(name, separator);
    return separator;
}

}  // namespace

std::optional<char> DecimalSeparator()
{
    return DecimalSeparatorOf(EnvironmentNumericLocale());
}

}  // namespace platform
