// Zones of the system's tz database (names such as "Europe/Paris") and the
// name of the zone the system runs in. A zone is read once and kept for the
// life of the process, so its abbreviations can be pointed at freely and a
// query after loading touches neither files nor locks.
#pragma once

#include <cstddef>
#include <cstdint>

struct TzZone;

// A stretch of time with one offset and one abbreviation.
struct TzPeriod {
    int64_t beginSeconds;      // first second, seconds since 1970 UTC
    int64_t endSeconds;        // first second after it; INT64_MAX for the zone's last period
    int32_t gmtoffSeconds;     // east of Greenwich positive, as tm_gmtoff
    bool isDst;
    const char* abbreviation;  // owned by the zone
};

// The zone of that name: "Area/City", a backward name, or a file below the
// tz database's directory given by its absolute path. Null when unknown.
const TzZone* TzFindZone(const char* name);

// The zone's name as the tz database spells it.
const char* TzZoneName(const TzZone* zone);

// The period holding utcSeconds. False for a null zone.
bool TzQueryPeriod(const TzZone* zone, int64_t utcSeconds, TzPeriod* out);

// The POSIX TZ rule that continues the zone after its last period begins
// (the zone file's footer); "" when the file has none.
const char* TzZoneFooter(const TzZone* zone);

// The system zone's name: the zone /etc/localtime names, else /etc/timezone,
// else "UTC". Always NUL-terminated within cb; false when cb is 0.
bool TzQuerySystemZoneName(char* out, size_t cb);

// The program's own zone: TZ when it is set (even empty), else the system
// zone's name. Cut to cb - 1 bytes; false when cb is 0.
bool TzQueryEnvironmentZone(char* out, size_t cb);
