// Sets the time zone of the test process for the life of the object and
// puts the old setting back afterwards.
#pragma once

#include <string>

namespace support {

class ProcessZone {
public:
    // tz is a TZ value that both runtimes read alike, such as "UTC" or
    // "EST5EDT": on Linux the tzdata zone file of that name, on Windows the
    // runtime's own reading of a zone name, an hour offset and a
    // daylight-saving name.
    //
    // nullptr asks for the zone the host gave the process. On Linux that is
    // its TZ as it stands. On Windows the runtime reads a TZ variable in its
    // own form first, and Wine hands the host's TZ on unchanged, so a host
    // value such as "Europe/Berlin" would be misread; so TZ is removed, and
    // the runtime asks the system, whose zone Wine derives from the host's TZ.
    // Under Wine a zone with daylight saving is read right only while the
    // runtime has read no system zone without it (see the destructor).
    explicit ProcessZone(const char *tz);
    ~ProcessZone();
    ProcessZone(const ProcessZone &) = delete;
    ProcessZone &operator=(const ProcessZone &) = delete;

private:
    bool hadTz_;
    std::string oldTz_;
};

}  // namespace support
