// The time and date texts: composed from the national conventions or
// formatted by the panel's locale, then compared with the text held.
#include "timefmt/TextFormat.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kTimeUnits = 64;   // uniTime, szTime, the sun texts
constexpr size_t kDateUnits = 128;  // uniDate, szDate

// printf into a buffer of cb bytes; a longer text is cut at cb - 1 bytes.
__attribute__((format(printf, 3, 4))) void ComposeCut(CHAR* pszOut, size_t cb, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(pszOut, cb, pszFormat, args);
    va_end(args);
}

// The time on the national clock: "9:05:07", "12:15 AM" and the like.
void ComposeNationalTime(const WTDPANELINST* pInst, const struct tm* time, CHAR szOut[kTimeUnits])
{
    const bool fSeconds = !(pInst->flFlags & WTDF_NOSECONDS);
    const unsigned hour = unsigned(time->tm_hour);
    const unsigned minute = unsigned(time->tm_min);
    const unsigned second = unsigned(time->tm_sec);
    if (pInst->iTime != 0) {
        if (fSeconds)
            ComposeCut(szOut, kTimeUnits, "%u%s%02u%s%02u", hour, pInst->sTime, minute, pInst->sTime, second);
        else
            ComposeCut(szOut, kTimeUnits, "%u%s%02u", hour, pInst->sTime, minute);
        return;
    }
    const unsigned displayHour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    const char* suffix = hour >= 12 ? pInst->s2359 : pInst->s1159;
    if (fSeconds)
        ComposeCut(szOut, kTimeUnits, "%u%s%02u%s%02u %s", displayHour, pInst->sTime, minute, pInst->sTime,
                      second, suffix);
    else
        ComposeCut(szOut, kTimeUnits, "%u%s%02u %s", displayHour, pInst->sTime, minute, suffix);
}

// The date in the national order: month-day-year, day-month-year or
// year-month-day.
void ComposeNationalDate(const WTDPANELINST* pInst, const struct tm* time, CHAR szOut[kDateUnits])
{
    const unsigned year = unsigned(time->tm_year + 1900);
    const unsigned month = unsigned(time->tm_mon + 1);
    const unsigned day = unsigned(time->tm_mday);
    const char* sep = pInst->sDate;
    switch (pInst->iDate) {
    case 0: ComposeCut(szOut, kDateUnits, "%02u%s%02u%s%u", month, sep, day, sep, year); break;
    case 1: ComposeCut(szOut, kDateUnits, "%02u%s%02u%s%u", day, sep, month, sep, year); break;
    default: ComposeCut(szOut, kDateUnits, "%u%s%02u%s%02u", year, sep, month, sep, day); break;
    }
}

// A composition in UCS-2; empty when the panel cannot convert it, as a
// text the code page cannot take is left empty the other way round.
void ToUcs(const WTDPANELINST* pInst, const CHAR* pszText, UniChar* puniOut, size_t cUnits)
{
    if (UniStrToUcs(pInst->uconv, puniOut, pszText, int(cUnits)) != ULS_SUCCESS) puniOut[0] = 0;
}

// Replaces the held text by a new one unless they are equal; returns 1 when
// it replaced them.
BOOL ReplaceIfChanged(const WTDPANELINST* pInst, const UniChar* puniNew, UniChar* puniHeld, CHAR* pszHeld,
                      size_t cUnits)
{
    if (UniStrcmp(puniNew, puniHeld) == 0) return 0;
    UniStrncpy(puniHeld, puniNew, cUnits - 1);
    puniHeld[cUnits - 1] = 0;
    if (UniStrFromUcs(pInst->uconv, pszHeld, puniHeld, int(cUnits)) != ULS_SUCCESS) pszHeld[0] = 0;
    return 1;
}

}  // namespace

BOOL FormatTimeText(WTDPANELINST* pInst, const struct tm* time, UniChar uniText[64], CHAR szText[64])
{
    if (!pInst || !time || !uniText || !szText) return 0;
    UniChar uniNew[kTimeUnits] = {};
    if (pInst->flFlags & WTDF_TIME_SYSTEM) {
        CHAR szComposed[kTimeUnits] = {};
        ComposeNationalTime(pInst, time, szComposed);
        ToUcs(pInst, szComposed, uniNew, kTimeUnits);
    } else {
        // The limit counts the terminator: 63 units of text, a longer one cut.
        UniStrftime(pInst->locale, uniNew, kTimeUnits, pInst->uniTimeFormat, time);
    }
    return ReplaceIfChanged(pInst, uniNew, uniText, szText, kTimeUnits);
}

BOOL FormatDateText(WTDPANELINST* pInst, const struct tm* time)
{
    if (!pInst || !time) return 0;
    UniChar uniNew[kDateUnits] = {};
    if (pInst->flFlags & WTDF_DATE_SYSTEM) {
        CHAR szComposed[kDateUnits] = {};
        ComposeNationalDate(pInst, time, szComposed);
        ToUcs(pInst, szComposed, uniNew, kDateUnits);
    } else {
        UniStrftime(pInst->locale, uniNew, kDateUnits, pInst->uniDateFormat, time);
    }
    return ReplaceIfChanged(pInst, uniNew, pInst->uniDate, pInst->szDate, kDateUnits);
}
