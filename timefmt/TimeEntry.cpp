#include "timefmt/TimeEntry.h"

#include <cctype>
#include <cstring>
#include <ctime>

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

}  // namespace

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
