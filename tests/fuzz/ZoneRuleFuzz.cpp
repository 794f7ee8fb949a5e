// The zone rule as a clock's record or the zone dialog hands it over: the
// text up to its NUL. Eight bytes after the NUL, when there, add an instant
// of the fuzzer's own to the fixed ones. Every conversion must give a
// broken-down time whose fields are in range and that lies exactly its
// offset from the instant, a rule must answer the same whatever it
// converted before, and a POSIX rule with its dates must read as glibc
// reads it (without dates glibc takes the rule of its posixrules file).
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "record/Calendar.h"
#include "record/ZoneRule.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int64_t kFarSeconds = int64_t{1} << 52;  // the converter's own bound

const int64_t kInstants[] = {
    INT64_MIN, -kFarSeconds - 1, -kFarSeconds, -62135596800, -2147483648LL, -1, 0, 1,
    951782400,    // 2000-02-29
    1711846800,   // 2024-03-31 01:00 UTC, Europe's change
    1730595600,   // 2024-11-03 01:00 UTC, near North America's
    1735689599,   // 2024-12-31 23:59:59
    2147483647, 4294967295LL, 253402300799LL, kFarSeconds, kFarSeconds + 1, INT64_MAX,
};

int64_t InstantAfterText(const uint8_t* data, size_t size, size_t textLength, bool* present)
{
    *present = size >= textLength + 1 + 8;
    int64_t t = 0;
    if (*present) std::memcpy(&t, data + textLength + 1, 8);
    return t;
}

void CheckBrokenDown(const struct tm& tm, int64_t t)
{
    FUZZ_CHECK(tm.tm_sec >= 0 && tm.tm_sec <= 59);
    FUZZ_CHECK(tm.tm_min >= 0 && tm.tm_min <= 59);
    FUZZ_CHECK(tm.tm_hour >= 0 && tm.tm_hour <= 23);
    FUZZ_CHECK(tm.tm_mon >= 0 && tm.tm_mon <= 11);
    FUZZ_CHECK(tm.tm_mday >= 1 && tm.tm_mday <= DaysInMonth(tm.tm_year + 1900LL, tm.tm_mon + 1));
    FUZZ_CHECK(tm.tm_wday >= 0 && tm.tm_wday <= 6);
    FUZZ_CHECK(tm.tm_yday >= 0 && tm.tm_yday <= 365);
    FUZZ_CHECK(tm.tm_isdst == 0 || tm.tm_isdst == 1);
    FUZZ_CHECK(tm.tm_zone != nullptr && std::strlen(tm.tm_zone) < 64);
    // Two days either way covers every offset the grammars can give.
    FUZZ_CHECK(tm.tm_gmtoff >= -2 * 86400 && tm.tm_gmtoff <= 2 * 86400);
    const int64_t day = DaysFromCivil(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday);
    FUZZ_CHECK(day - DaysFromCivil(tm.tm_year + 1900LL, 1, 1) == tm.tm_yday);
    FUZZ_CHECK(Weekday(day) == tm.tm_wday);
    const int64_t local = day * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    FUZZ_CHECK(local - t == tm.tm_gmtoff);
}

bool SameTime(const struct tm& a, const struct tm& b)
{
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year && a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday &&
           a.tm_isdst == b.tm_isdst && a.tm_gmtoff == b.tm_gmtoff && std::strcmp(a.tm_zone, b.tm_zone) == 0;
}

std::string Describe(const struct tm& m)
{
    char sz[160];
    std::snprintf(sz, sizeof sz, "%lld-%02d-%02d %02d:%02d:%02d isdst %d gmtoff %ld %s", m.tm_year + 1900LL,
                  m.tm_mon + 1, m.tm_mday, m.tm_hour, m.tm_min, m.tm_sec, m.tm_isdst, m.tm_gmtoff,
                  m.tm_zone ? m.tm_zone : "(null)");
    return sz;
}

// glibc's localtime_r under TZ, from 1970 on: before it glibc reckons a
// rule's changes in 1970.
void CheckAgainstGlibc(const std::string& text, const ZoneRule& rule, const std::vector<int64_t>& instants)
{
    setenv("TZ", text.c_str(), 1);
    tzset();
    for (int64_t t : instants) {
        if (t < 0 || t > (int64_t{1} << 40)) continue;
        const time_t tt = static_cast<time_t>(t);
        struct tm theirs = {}, mine = {};
        if (!localtime_r(&tt, &theirs)) continue;
        FUZZ_CHECK(ZoneLocalTime(rule, t, &mine));
        if (SameTime(mine, theirs)) continue;
        std::fprintf(stderr, "TZ=%s at %lld\n  converter: %s\n  glibc:     %s\n", text.c_str(),
                     static_cast<long long>(t), Describe(mine).c_str(), Describe(theirs).c_str());
        FUZZ_CHECK(SameTime(mine, theirs));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    bool extra = false;
    const int64_t own = InstantAfterText(data, size, text.size(), &extra);

    ZoneRule rule;
    const bool valid = ParseZoneRule(text.c_str(), &rule);
    FUZZ_CHECK(valid == (rule.kind != ZoneKind::Invalid));
    FUZZ_CHECK(std::strlen(rule.stdName) < sizeof rule.stdName && std::strlen(rule.dstName) < sizeof rule.dstName);

    std::vector<int64_t> instants(std::begin(kInstants), std::end(kInstants));
    if (extra) instants.push_back(own);
    std::vector<struct tm> forward;
    std::vector<bool> converted;
    for (int64_t t : instants) {
        struct tm tm = {};
        const bool ok = ZoneLocalTime(rule, t, &tm);
        FUZZ_CHECK(ok == (t >= -kFarSeconds && t <= kFarSeconds));
        if (ok) CheckBrokenDown(tm, t);
        forward.push_back(tm);
        converted.push_back(ok);
    }

    // A POSIX rule reads as glibc reads it.
    if (rule.kind == ZoneKind::Posix && (!rule.hasDst || text.find(',') != std::string::npos))
        CheckAgainstGlibc(text, rule, instants);

    // The same rule read again and asked in the other order: the caches of
    // year and day must not carry one answer into another.
    ZoneRule again;
    FUZZ_CHECK(ParseZoneRule(text.c_str(), &again) == valid);
    for (size_t i = instants.size(); i-- > 0;) {
        struct tm tm = {};
        FUZZ_CHECK(ZoneLocalTime(again, instants[i], &tm) == converted[i]);
        if (converted[i]) FUZZ_CHECK(SameTime(tm, forward[i]));
    }
    return 0;
}
