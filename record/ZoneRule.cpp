#include "record/ZoneRule.h"

#include <algorithm>
#include <cstring>

#include "record/Calendar.h"
#include "record/ZoneRuleParse.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Far beyond any clock, near enough that years fit tm_year and nothing overflows.
constexpr int64_t kLimitSeconds = int64_t{1} << 52;

struct Offset {
    int32_t gmtoffSeconds;
    bool isDst;
    const char* name;
};

constexpr Offset kUtc = {0, false, "UTC"};

// Days since 1970 of the change's day in year y.
int64_t ChangeDay(const ZoneChange& c, int64_t y)
{
    switch (c.form) {
    case ZoneChange::DayOfMonth:
        return DaysFromCivil(y, c.month, c.day);
    case ZoneChange::JulianNoLeap:
        return DaysFromCivil(y, 1, c.day) + (IsLeapYear(y) && c.day >= 60 ? 1 : 0);
    case ZoneChange::JulianZero:
        return DaysFromCivil(y, 1, 1) + c.day;
    case ZoneChange::Weekday:
        break;
    }
    if (c.week > 0) {
        const int64_t first = DaysFromCivil(y, c.month, 1);
        return first + (c.day - Weekday(first) + 7) % 7 + (c.week - 1) * 7;
    }
    const int64_t last = DaysFromCivil(y, c.month, DaysInMonth(y, c.month));
    return last - (Weekday(last) - c.day + 7) % 7 + (c.week + 1) * 7;
}

// The UTC instant of a change in year y.
int64_t ChangeInstant(const ZoneRule& r, const ZoneChange& change, int64_t y)
{
    return ChangeDay(change, y) * kSecondsPerDay + change.standardSeconds - r.stdGmtoffSeconds;
}

// Caches the year of t: its bounds and the changes of the year before, the
// year and the year after as UTC instants.
void CacheYear(const ZoneRule& r, int64_t t)
{
    ZoneCache& c = r.cache;
    const int64_t shift = r.yearOfStandardTime ? r.stdGmtoffSeconds : 0;
    const int64_t y = CivilFromDays(FloorDiv(t + shift, kSecondsPerDay)).year;
    c.yearBeginSeconds = DaysFromCivil(y, 1, 1) * kSecondsPerDay - shift;
    c.yearEndSeconds = DaysFromCivil(y + 1, 1, 1) * kSecondsPerDay - shift;
    for (int i = 0; i < 3; ++i) {
        c.dstBeginSeconds[i] = ChangeInstant(r, r.start, y - 1 + i);
        c.dstEndSeconds[i] = ChangeInstant(r, r.end, y - 1 + i);
    }
}

// glibc's reading of a POSIX rule: the two changes of t's year alone, an end
// before the start wrapping over the year's end (southern hemisphere).
bool IsDstInYear(const ZoneCache& c, int64_t t)
{
    const int64_t begin = c.dstBeginSeconds[1], end = c.dstEndSeconds[1];
    return begin <= end ? (t >= begin && t < end) : (t < end || t >= begin);
}

// An OS/2 rule: the last change at or before t decides. A change time beyond
// the day can carry a change over the year's end, so the neighbouring years'
// changes count too. Of changes at one instant the later in the rule wins:
// a start and end together in one year give no daylight time, an end and
// the next year's start together give no gap.
bool IsDstAfterLastChange(const ZoneCache& c, int64_t t)
{
    int64_t last = INT64_MIN;
    bool dst = false;
    for (int i = 0; i < 3; ++i) {
        if (c.dstBeginSeconds[i] <= t && c.dstBeginSeconds[i] >= last) last = c.dstBeginSeconds[i], dst = true;
        if (c.dstEndSeconds[i] <= t && c.dstEndSeconds[i] >= last) last = c.dstEndSeconds[i], dst = false;
    }
    return dst;
}

Offset RuleOffset(const ZoneRule& r, int64_t t)
{
    if (!r.hasDst) return {r.stdGmtoffSeconds, false, r.stdName};
    const ZoneCache& c = r.cache;
    if (t < c.yearBeginSeconds || t >= c.yearEndSeconds) CacheYear(r, t);
    const bool dst = r.kind == ZoneKind::Os2 ? IsDstAfterLastChange(c, t) : IsDstInYear(c, t);
    return dst ? Offset{r.dstGmtoffSeconds, true, r.dstName} : Offset{r.stdGmtoffSeconds, false, r.stdName};
}

Offset DatabaseOffset(const ZoneRule& r, int64_t t)
{
    TzPeriod& p = r.cache.period;
    if ((t < p.beginSeconds || t >= p.endSeconds) && !TzQueryPeriod(r.zone, t, &p)) return kUtc;
    // As glibc: the zone's own rule carries on from its last change, if it has any change at all.
    const bool last = p.endSeconds == INT64_MAX && p.beginSeconds != INT64_MIN;
    if (last && r.hasRule) return RuleOffset(r, t);
    return {p.gmtoffSeconds, p.isDst, p.abbreviation};
}

Offset OffsetAt(const ZoneRule& r, int64_t t)
{
    switch (r.kind) {
    case ZoneKind::Os2:
    case ZoneKind::Posix:
        return RuleOffset(r, t);
    case ZoneKind::Iana:
        return DatabaseOffset(r, t);
    case ZoneKind::Utc:
    case ZoneKind::Invalid:
        break;
    }
    return kUtc;
}

// Date fields of the local day, from the cache when the day is the last one.
void FillDate(ZoneCache& c, int64_t localDay, struct tm* out)
{
    if (localDay != c.localDay) {
        const Civil civil = CivilFromDays(localDay);
        c.localDay = localDay;
        c.year = static_cast<int>(civil.year);
        c.month = civil.month;
        c.mday = civil.day;
        c.yday = static_cast<int>(localDay - DaysFromCivil(civil.year, 1, 1));
        c.wday = Weekday(localDay);
    }
    out->tm_year = c.year - 1900;
    out->tm_mon = c.month - 1;
    out->tm_mday = c.mday;
    out->tm_yday = c.yday;
    out->tm_wday = c.wday;
}

// Reads a tz database name, with the zone's footer rule for the times after its last change.
bool ParseZoneName(const char* name, ZoneRule* out)
{
    const TzZone* zone = TzFindZone(name);
    if (!zone) return false;
    ZoneRule rule;
    const bool hasRule = *TzZoneFooter(zone) != '\0' && ParsePosixRule(TzZoneFooter(zone), &rule);
    *out = hasRule ? rule : ZoneRule{};
    out->kind = ZoneKind::Iana;
    out->zone = zone;
    out->hasRule = hasRule;
    return true;
}

// True when an OS/2 head ending at rest is its names alone, "SSS" or "SSSDDD".
bool IsOnlyNames(const char* text, const char* rest)
{
    const char* const offset = text + 3;  // the head's names are three letters each
    return *rest == '\0' && *offset != '+' && *offset != '-' && (*offset < '0' || *offset > '9');
}

void SetInvalid(ZoneRule* out)
{
    *out = ZoneRule{};
    out->kind = ZoneKind::Invalid;
}

}  // namespace

// Names of more than three letters with OS/2's list of nine numbers, as in
// "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600": such a TZ is written for OS/2,
// so its names are read as POSIX reads them and its rule as OS/2 does.
bool ParseLongNamedOs2Rule(const char* text, ZoneRule* out)
{
    const char* comma = std::strchr(text, ',');
    if (!comma || !IsOs2NumberList(comma) || std::count(comma, comma + std::strlen(comma), ',') != 9) return false;
    char head[64];
    const size_t cchHead = static_cast<size_t>(comma - text);
    if (cchHead >= sizeof head) return false;
    std::memcpy(head, text, cchHead);
    head[cchHead] = '\0';
    ZoneRule names;
    if (!ParsePosixRule(head, &names) || !names.hasDst) return false;
    ZoneRule os2;
    os2.kind = ZoneKind::Os2;
    os2.yearOfStandardTime = true;
    os2.hasDst = true;
    os2.stdGmtoffSeconds = os2.dstGmtoffSeconds = names.stdGmtoffSeconds;
    std::memcpy(os2.stdName, names.stdName, sizeof os2.stdName);
    std::memcpy(os2.dstName, names.dstName, sizeof os2.dstName);
    ParseOs2Numbers(comma, &os2);
    *out = os2;
    return true;
}

bool ParseZoneRule(const char* text, ZoneRule* out)
{
    if (!out) return false;
    if (!text) return SetInvalid(out), false;
    if (*text == '\0') return *out = ZoneRule{}, true;
    if (*text == ':') return ParseZoneName(text + 1, out) || (SetInvalid(out), false);

    const char* rest = nullptr;
    ZoneRule os2;
    if (ParseOs2Head(text, &os2, &rest)) {
        // Without an offset "CET" or "Poland" is no complete rule but a zone name.
        if (IsOnlyNames(text, rest) && ParseZoneName(text, out)) return true;
        // A POSIX rule reads like an OS/2 head followed by a rule that is not a number list.
        if (*rest == ',' && !IsOs2NumberList(rest) && ParsePosixRule(text, out)) return true;
        if (os2.hasDst) ParseOs2Numbers(rest, &os2);
        *out = os2;
        return true;
    }
    if (ParseLongNamedOs2Rule(text, out) || ParsePosixRule(text, out) || ParseZoneName(text, out)) return true;
    SetInvalid(out);
    return false;
}

bool ZoneLocalTime(const ZoneRule& rule, int64_t utcSeconds, struct tm* out)
{
    if (!out || utcSeconds < -kLimitSeconds || utcSeconds > kLimitSeconds) return false;
    const Offset offset = OffsetAt(rule, utcSeconds);
    const int64_t local = utcSeconds + offset.gmtoffSeconds;
    const int64_t localDay = FloorDiv(local, kSecondsPerDay);
    const int32_t secondOfDay = static_cast<int32_t>(local - localDay * kSecondsPerDay);
    FillDate(rule.cache, localDay, out);
    out->tm_hour = secondOfDay / 3600;
    out->tm_min = secondOfDay / 60 % 60;
    out->tm_sec = secondOfDay % 60;
    out->tm_isdst = offset.isDst ? 1 : 0;
    out->tm_gmtoff = offset.gmtoffSeconds;
    out->tm_zone = offset.name;
    return true;
}
