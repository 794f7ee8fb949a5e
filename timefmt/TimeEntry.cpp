#include "timefmt/TimeEntry.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

const char* SkipSpaces(const char* s)
{
    while (*s == ' ' || *s == '\t') ++s;
    return s;
}

// One or two digits into *pValue; the text after them, or null when there are none.
const char* ReadNumber(const char* s, int* pValue)
{
    if (!std::isdigit(static_cast<unsigned char>(*s))) return nullptr;
    int value = *s++ - '0';
    if (std::isdigit(static_cast<unsigned char>(*s))) value = value * 10 + (*s++ - '0');
    *pValue = value;
    return s;
}

const char* SkipSeparator(const char* s, char chLocale)
{
    if (*s == ':' || *s == '.' || (chLocale && *s == chLocale)) return s + 1;
    return nullptr;
}

// The length of the name that s starts with, dots in it ignored ("p.m."),
// or 0.
size_t NameAt(const char* s, const char* name)
{
    if (!name || !*name) return 0;
    const char* p = s;
    for (const char* n = name; *n; ++n) {
        if (*n == '.') continue;
        while (*p == '.') ++p;
        if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*n))) return 0;
        ++p;
    }
    if (*p == '.') ++p;
    return static_cast<size_t>(p - s);
}

enum class DayHalf { None, Am, Pm };

// A day-half name at s: its half, and s moved past it.
DayHalf ReadDayHalf(const char** ps, const DAYHALFNAMES* pNames)
{
    for (int i = 0; pNames && i < DAYHALF_NAMES; ++i) {
        if (size_t n = NameAt(*ps, pNames->pm[i])) {
            *ps += n;
            return DayHalf::Pm;
        }
        if (size_t n = NameAt(*ps, pNames->am[i])) {
            *ps += n;
            return DayHalf::Am;
        }
    }
    return DayHalf::None;
}

// The hours of a 12-hour clock with its half, or -1 when out of range.
int HourOfDay(int hour, DayHalf half)
{
    if (half == DayHalf::None) return hour <= 23 ? hour : -1;
    if (hour < 1 || hour > 12) return -1;
    return hour % 12 + (half == DayHalf::Pm ? 12 : 0);
}

// The locale's name for the half of the day that contains hour, in the
// display code page; empty when it has none.
void LocaleDayHalf(const WTDPANELINST* pInst, int hour, char* psz, int cb)
{
    psz[0] = '\0';
    if (!pInst->locale || !pInst->uconv) return;
    struct tm at = {};
    at.tm_hour = hour;
    at.tm_mday = 1;
    UniChar uni[32] = {};
    if (UniStrftime(pInst->locale, uni, 32, u"%p", &at) == 0) return;
    if (UniStrFromUcs(pInst->uconv, psz, uni, cb) != ULS_SUCCESS) psz[0] = '\0';
}

struct tm AtHour(int hour, int minute)
{
    struct tm at = {};
    at.tm_year = 127;  // a Monday in January: no day-saving name, no era change
    at.tm_mday = 4;
    at.tm_wday = 1;
    at.tm_hour = hour;
    at.tm_min = minute;
    return at;
}

constexpr UniChar kDayHalfFormat[] = {'%', 'p', 0};

// The format applied to the time by the clock's locale; empty when it fails.
std::u16string LocaleText(const WTDPANELINST* pInst, const UniChar* fmt, int hour, int minute)
{
    UniChar uni[64] = {};
    const struct tm at = AtHour(hour, minute);
    if (!pInst->locale || UniStrftime(pInst->locale, uni, 64, fmt, &at) == 0) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(uni));
}

// Whether the clock's own time text at hour puts the day's half before the
// hours, as Korean and Chinese do.
bool DayHalfFirst(const WTDPANELINST* pInst, int hour)
{
    const std::u16string name = LocaleText(pInst, kDayHalfFormat, hour, 0);
    const std::u16string shown = LocaleText(pInst, pInst->uniTimeFormat, hour, 41);
    const size_t start = shown.find_first_not_of(u' ');
    return !name.empty() && start != std::u16string::npos && shown.compare(start, name.size(), name) == 0;
}

int TwelveHour(int hour)
{
    return hour % 12 == 0 ? 12 : hour % 12;
}

}  // namespace

BOOL PanelShowsTwelveHours(const WTDPANELINST* pInst)
{
    if (!pInst) return FALSE;
    if (pInst->flFlags & WTDF_TIME_SYSTEM) return pInst->iTime == 0;
    const std::u16string morning = LocaleText(pInst, pInst->uniTimeFormat, 9, 41);
    std::u16string evening = LocaleText(pInst, pInst->uniTimeFormat, 21, 41);
    if (morning.empty() || morning == LocaleText(pInst, pInst->uniTimeFormat, 10, 41)) return FALSE;
    const std::u16string am = LocaleText(pInst, kDayHalfFormat, 9, 0), pm = LocaleText(pInst, kDayHalfFormat, 21, 0);
    if (!pm.empty())
        if (const size_t at = evening.find(pm); at != std::u16string::npos) evening.replace(at, pm.size(), am);
    return evening == morning;
}

void FormatPanelTimeOfDay(const WTDPANELINST* pInst, int hour, int minute, PSZ psz, size_t cb)
{
    if (!psz || !cb) return;
    psz[0] = '\0';
    if (!pInst) return;
    const BOOL fSystem = (pInst->flFlags & WTDF_TIME_SYSTEM) != 0;
    const char* sep = fSystem && pInst->sTime[0] ? pInst->sTime : ":";
    int n = 0;
    if (!PanelShowsTwelveHours(pInst)) {
        n = std::snprintf(psz, cb, fSystem ? "%d%s%02d" : "%02d%s%02d", hour, sep, minute);
    } else {
        char szHalf[64] = "";
        if (!fSystem) LocaleDayHalf(pInst, hour, szHalf, sizeof szHalf);
        if (!szHalf[0]) std::snprintf(szHalf, sizeof szHalf, "%s", hour < 12 ? pInst->s1159 : pInst->s2359);
        if (!szHalf[0]) std::snprintf(szHalf, sizeof szHalf, "%s", hour < 12 ? "am" : "pm");
        n = !fSystem && DayHalfFirst(pInst, hour)
                ? std::snprintf(psz, cb, "%s %d%s%02d", szHalf, TwelveHour(hour), sep, minute)
                : std::snprintf(psz, cb, "%d%s%02d %s", TwelveHour(hour), sep, minute, szHalf);
    }
    if (n < 0 || size_t(n) >= cb) psz[0] = '\0';
}

BOOL ParseTimeOfDay(PCSZ pszText, PCSZ pszSeparator, const DAYHALFNAMES* pNames, TIMEOFDAY* pTime)
{
    if (!pszText || !pTime) return FALSE;
    const char chLocale = pszSeparator ? pszSeparator[0] : '\0';
    const char* s = SkipSpaces(pszText);
    DayHalf half = ReadDayHalf(&s, pNames);
    s = SkipSpaces(s);
    TIMEOFDAY t = {0, 0, 0};
    s = ReadNumber(s, &t.hour);
    if (!s) return FALSE;
    for (int* part : {&t.minute, &t.second}) {
        const char* after = SkipSeparator(s, chLocale);
        if (!after) break;
        s = ReadNumber(after, part);
        if (!s || *part > 59) return FALSE;
    }
    s = SkipSpaces(s);
    if (half == DayHalf::None) {
        half = ReadDayHalf(&s, pNames);
        s = SkipSpaces(s);
    }
    if (*s) return FALSE;
    const int hour = HourOfDay(t.hour, half);
    if (hour < 0) return FALSE;
    t.hour = hour;
    *pTime = t;
    return TRUE;
}

BOOL ParsePanelTimeOfDay(const WTDPANELINST* pInst, PCSZ pszText, TIMEOFDAY* pTime)
{
    if (!pInst) return FALSE;
    char szAm[64], szPm[64];
    LocaleDayHalf(pInst, 9, szAm, sizeof szAm);
    LocaleDayHalf(pInst, 21, szPm, sizeof szPm);
    const DAYHALFNAMES names = {{szAm, pInst->s1159, "am"}, {szPm, pInst->s2359, "pm"}};
    return ParseTimeOfDay(pszText, pInst->sTime, &names, pTime);
}
