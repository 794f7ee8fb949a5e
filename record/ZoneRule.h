// A clock's zone rule and the conversion of an instant to the clock's local
// broken-down time. The rule text is read once, when it changes; converting
// is then plain arithmetic on cached values: no allocation, no system call,
// no lock, and the process environment is never read or changed.
//
// How a text is read, first match wins:
//  1. ""                         UTC.
//  2. OS/2 TZ rule               SSS[+|-]h[h][:mm[:ss]][DDD[,sm,sw,sd,st,em,ew,ed,et,shift]]
//     with names of exactly three letters. A text whose names and offset follow
//     this form is OS/2 whatever follows DDD, unless what follows is a complete
//     POSIX rule with a POSIX date field (Mm.w.d, Jn, /time): "EST5EDT" and
//     "EST5EDT,60,300" are OS/2 rules with the default rule, "EST5EDT,M3.2.0,M11.1.0"
//     is POSIX. Names alone without an offset, "CET" or "Poland" ("Pol", "and"),
//     are no complete rule: a text that names a zone of the tz database is that
//     zone (4.), any other has the offset 0 ("XYZ" is UTC named XYZ).
//  3. POSIX TZ rule              std offset[dst[offset][,start[/time],end[/time]]],
//     names of three or more letters or in <...>; no rule part means the US rule
//     M3.2.0,M11.1.0 as glibc has it.
//  4. tz database name           "Europe/Paris", also ":Europe/Paris".
// Anything else, an OS/2 text with a malformed name or offset included
// ("ES5", "EST5ED", "EST25"), is invalid and converts as UTC.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/tz/tzzone.h"

enum class ZoneKind : uint8_t { Utc, Os2, Posix, Iana, Invalid };

// The day of a year on which daylight time starts or ends, and the time of
// day of the change.
struct ZoneChange {
    enum Form : uint8_t {
        Weekday,       // the week-th `day` (0 Sunday … 6) of `month`
        DayOfMonth,    // day `day` of `month`, 1 … 31, running on into the next month
        JulianNoLeap,  // day `day` of the year, 1 … 365, never counting 29 February
        JulianZero,    // day `day` of the year, 0 … 365, counting 29 February
    };
    Form form;
    int8_t month;             // 1 … 12 for Weekday and DayOfMonth
    int8_t week;              // 1 … 4 from the month's start, -1 … -4 from its end
    int16_t day;
    int32_t standardSeconds;  // local standard time after midnight; may leave the day by up to 167:59:59
};

// What the last conversion found, so the next one in the same year, day or
// period does no work again.
struct ZoneCache {
    int64_t yearBeginSeconds = 1;  // UTC instants of the cached year; empty while begin > end
    int64_t yearEndSeconds = 0;
    int64_t dstBeginSeconds[3] = {};  // the changes of the years before, of and after it, UTC
    int64_t dstEndSeconds[3] = {};
    int64_t localDay = INT64_MIN;  // days since 1970 of the cached local date
    int year = 0, month = 0, mday = 0, yday = 0, wday = 0;
    TzPeriod period = {1, 0, 0, false, nullptr};  // empty until the first query
};

struct ZoneRule {
    ZoneKind kind = ZoneKind::Utc;
    bool hasDst = false;              // Os2, Posix, and Iana's rule after its last period
    bool hasRule = false;             // Iana: the rule fields continue the zone after its last period
    bool defaultRule = false;         // Os2: DDD without a usable list of nine numbers
    bool yearOfStandardTime = false;  // the year of the changes: local standard (OS/2) or UTC (POSIX, as glibc)
    int32_t stdGmtoffSeconds = 0;     // east of Greenwich positive, as tm_gmtoff
    int32_t dstGmtoffSeconds = 0;
    ZoneChange start = {};
    ZoneChange end = {};
    char stdName[64] = "UTC";
    char dstName[64] = "";
    const TzZone* zone = nullptr;     // Iana
    mutable ZoneCache cache;
};

// The default rule of OS/2: first Sunday of April at 3600 s to the last Sunday
// of October at 7200 s, local standard time, shift 3600 s.
inline constexpr int kOs2DefaultRule[9] = {4, 1, 0, 3600, 10, -1, 0, 7200, 3600};

// Reads text (NUL-terminated) as described above into *out. Returns false, with
// *out an Invalid rule that converts as UTC, when the text is none of the forms.
bool ParseZoneRule(const char* text, ZoneRule* out);

// The local broken-down time of utcSeconds (seconds since 1970 UTC) under rule:
// every field, tm_isdst, tm_gmtoff and tm_zone included. tm_zone points into
// the rule (valid while the rule lives unchanged), at the tz database (valid
// for the process) or at a literal. Returns false, leaving *out untouched,
// when the instant lies too far away for a broken-down time. Not for use on one
// rule from two threads at once: the rule caches what it found.
bool ZoneLocalTime(const ZoneRule& rule, int64_t utcSeconds, struct tm* out);
