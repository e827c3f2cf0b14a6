#include "support/process_zone.h"

#include <cstdlib>
#include <ctime>

namespace support {
namespace {

// nullptr removes TZ.
void SetTz(const char *tz)
{
#ifdef _WIN32
    std::string setting = std::string("TZ=") + (tz != nullptr ? tz : "");
    _putenv(setting.c_str());
#else
    if (tz != nullptr)
        setenv("TZ", tz, 1);
    else
        unsetenv("TZ");
#endif
}

void ReadTz()
{
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
}

}  // namespace

ProcessZone::ProcessZone(const char *tz)
{
    const char *old = std::getenv("TZ");
    hadTz_ = old != nullptr;
    if (hadTz_)
        oldTz_ = old;
#ifdef _WIN32
    SetTz(tz);
#else
    SetTz(tz != nullptr ? tz : old);
#endif
    ReadTz();
}

ProcessZone::~ProcessZone()
{
    SetTz(hadTz_ ? oldTz_.c_str() : nullptr);
    // Wine's runtime, once it has read a system zone without daylight
    // saving, puts the changes of every TZ it reads later an hour off; so
    // a removed TZ is left for the next reader rather than read here.
    if (hadTz_)
        ReadTz();
}

}  // namespace support
