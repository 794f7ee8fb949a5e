#include "timefmt/ZoneTexts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "record/PanelZone.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr ULONG kText = 256;

// The string table's text, else the English one built in.
void LoadText(HAB hab, ULONG id, PCSZ pszFallback, PSZ pszOut, LONG cchOut)
{
    if (WinLoadString(hab, NULLHANDLE, id, cchOut, pszOut) > 0) return;
    std::snprintf(pszOut, static_cast<size_t>(cchOut), "%s", pszFallback);
}

// A count in its unit's form for it ("1 hour", "5 hours"), else the English
// one built in.
void LoadCount(HAB hab, ULONG id, int count, PCSZ pszOne, PCSZ pszMany, PSZ pszOut, ULONG cbOut)
{
    CHAR szFormat[kText];
    if (WinLoadPluralString(hab, NULLHANDLE, id, static_cast<ULONG>(count), sizeof szFormat, szFormat) <= 0)
        std::snprintf(szFormat, sizeof szFormat, "%s", count == 1 ? pszOne : pszMany);
    std::snprintf(pszOut, cbOut, szFormat, count);
}

// The words of a length of time: hours, minutes and the two together.
struct LengthUnits {
    ULONG idHours;
    PCSZ pszHour, pszHours;
    ULONG idMinutes;
    PCSZ pszMinute, pszMinutes;
    ULONG idBoth;
};
constexpr LengthUnits kShortUnits = {
    IDS_TIP_HOURS, "%d h", "%d h", IDS_TIP_MINUTES, "%d min", "%d min", IDS_TIP_HOURSMINUTES};
constexpr LengthUnits kSpokenUnits = {
    IDS_SPEAK_HOURS, "%d hour", "%d hours", IDS_SPEAK_MINUTES, "%d minute", "%d minutes", IDS_SPEAK_HOURSMINUTES};

// Whole hours and minutes, the hours left out when there are none and the
// minutes when there are hours but no minutes.
void FormatLength(HAB hab, long lSeconds, const LengthUnits& units, PSZ pszOut, ULONG cbOut)
{
    const long l = std::labs(lSeconds);
    const int hours = static_cast<int>(l / 3600), minutes = static_cast<int>(l / 60 % 60);
    CHAR szHours[kText] = "", szMinutes[kText] = "";
    if (hours) LoadCount(hab, units.idHours, hours, units.pszHour, units.pszHours, szHours, kText);
    if (minutes || !hours)
        LoadCount(hab, units.idMinutes, minutes, units.pszMinute, units.pszMinutes, szMinutes, kText);
    if (!szHours[0] || !szMinutes[0]) {
        std::snprintf(pszOut, cbOut, "%s", szHours[0] ? szHours : szMinutes);
        return;
    }
    CHAR szFormat[kText];
    LoadText(hab, units.idBoth, "%1$s %2$s", szFormat, sizeof szFormat);
    std::snprintf(pszOut, cbOut, szFormat, szHours, szMinutes);
}

bool SameOffset(const struct tm& a, const struct tm& b)
{
    return a.tm_gmtoff == b.tm_gmtoff && (a.tm_isdst > 0) == (b.tm_isdst > 0);
}

// The first second in (lo, hi] whose local time differs from lo's, given
// that hi's does.
int64_t FirstChangedSecond(const WTDPANELINST* pInst, int64_t lo, int64_t hi, const struct tm& atLo)
{
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        struct tm local;
        if (PanelLocalTime(pInst, double(mid), &local) && SameOffset(local, atLo))
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

bool FormatLocaleWallTime(LocaleObject locale, const struct tm& wall, PSZ pszOut, ULONG cbOut)
{
    return FormatInLocale(locale, wall, u"%a %-d %b %Y %H:%M", pszOut, cbOut);
}

// The wall-clock time in the clock's locale, else in ISO form.
void FormatWallTime(LocaleObject locale, const struct tm& wall, PSZ pszOut, ULONG cbOut)
{
    if (FormatLocaleWallTime(locale, wall, pszOut, cbOut)) return;
    std::snprintf(pszOut, cbOut, "%04d-%02d-%02d %02d:%02d", wall.tm_year + 1900, wall.tm_mon + 1, wall.tm_mday,
                  wall.tm_hour, wall.tm_min);
}

}  // namespace

bool FormatInLocale(LocaleObject locale, const struct tm& wall, const char16_t* puniFormat, PSZ pszOut, ULONG cbOut)
{
    UniChar uni[128] = {};
    if (!locale || !UniStrftime(locale, uni, 128, puniFormat, &wall)) return false;
    UconvObject utf8 = nullptr;
    if (UniCreateUconvObject(u"IBM-1208", &utf8) != ULS_SUCCESS) return false;
    const bool fDone = UniStrFromUcs(utf8, pszOut, uni, static_cast<int>(cbOut)) == ULS_SUCCESS;
    UniFreeUconvObject(utf8);
    return fDone;
}

void FormatUtcOffset(long lSeconds, CHAR szOut[16])
{
    const char cSign = lSeconds < 0 ? '-' : '+';
    const long l = std::labs(lSeconds);
    const int hours = static_cast<int>(l / 3600 % 100), minutes = static_cast<int>(l / 60 % 60);
    const int seconds = static_cast<int>(l % 60);
    if (seconds) std::snprintf(szOut, 16, "%c%02d:%02d:%02d", cSign, hours, minutes, seconds);
    else std::snprintf(szOut, 16, "%c%02d:%02d", cSign, hours, minutes);
}

void FormatHoursMinutes(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut)
{
    FormatLength(hab, lSeconds, kShortUnits, pszOut, cbOut);
}

namespace {

using LengthFormatter = void (*)(HAB, long, PSZ, ULONG);

void FormatDifferenceWith(HAB hab, long lSeconds, LengthFormatter formatLength, PSZ pszOut, ULONG cbOut)
{
    // Offsets of whole minutes are all today's zones have.
    if (lSeconds / 60 == 0) {
        LoadText(hab, IDS_TIP_SAMETIME, "same time", pszOut, static_cast<LONG>(cbOut));
        return;
    }
    CHAR szFormat[kText], szLength[kText];
    if (lSeconds > 0)
        LoadText(hab, IDS_TIP_AHEAD, "%s ahead", szFormat, sizeof szFormat);
    else
        LoadText(hab, IDS_TIP_BEHIND, "%s behind", szFormat, sizeof szFormat);
    formatLength(hab, lSeconds, szLength, sizeof szLength);
    std::snprintf(pszOut, cbOut, szFormat, szLength);
}

}  // namespace

void FormatClockDifference(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut)
{
    FormatDifferenceWith(hab, lSeconds, FormatHoursMinutes, pszOut, cbOut);
}

void FormatSpokenLength(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut)
{
    FormatLength(hab, lSeconds, kSpokenUnits, pszOut, cbOut);
}

void FormatSpokenDifference(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut)
{
    FormatDifferenceWith(hab, lSeconds, FormatSpokenLength, pszOut, cbOut);
}

bool FindNextZoneShift(const WTDPANELINST* pInst, double t, ZONESHIFT* pShift)
{
    const int64_t start = static_cast<int64_t>(t);
    struct tm atStart;
    if (!PanelLocalTime(pInst, double(start), &atStart)) return false;
    for (int day = 1; day <= ZONESHIFT_LOOKAHEAD_DAYS; ++day) {
        const int64_t probe = start + day * kSecondsPerDay;
        struct tm local;
        if (!PanelLocalTime(pInst, double(probe), &local)) return false;
        if (SameOffset(local, atStart)) continue;
        const int64_t at = FirstChangedSecond(pInst, probe - kSecondsPerDay, probe, atStart);
        pShift->atSeconds = at;
        return PanelLocalTime(pInst, double(at - 1), &pShift->before) &&
               PanelLocalTime(pInst, double(at), &pShift->after);
    }
    return false;
}

void FormatNextZoneShift(HAB hab, const WTDPANELINST* pInst, double t, PSZ pszOut, ULONG cbOut)
{
    ZONESHIFT shift;
    if (!FindNextZoneShift(pInst, t, &shift)) {
        LoadText(hab, IDS_TIP_NOSHIFT, "No daylight-saving change", pszOut, static_cast<LONG>(cbOut));
        return;
    }
    // The wall clock at the change as it read just before: "02:00", not "03:00".
    const time_t wallSeconds = static_cast<time_t>(shift.atSeconds + shift.before.tm_gmtoff);
    struct tm wall = {};
    gmtime_r(&wallSeconds, &wall);
    CHAR szWall[kText], szFormat[kText];
    FormatWallTime(pInst->locale, wall, szWall, sizeof szWall);
    LoadText(hab, IDS_TIP_NEXTSHIFT, "%s from %s", szFormat, sizeof szFormat);
    std::snprintf(pszOut, cbOut, szFormat, shift.after.tm_zone ? shift.after.tm_zone : "", szWall);
}
