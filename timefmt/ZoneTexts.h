// What a clock's tooltip says about its zone at an instant: the UTC offset,
// how far the clock is from the local one, the zone's next change of offset
// and a day's length.
#pragma once

#include <cstdint>
#include <ctime>

#include "record/PanelInstance.h"

// The time formatted with the day and month names of the locale, in UTF-8;
// false when the locale or the conversion fails.
bool FormatInLocale(LocaleObject locale, const struct tm& wall, const char16_t* puniFormat, PSZ pszOut, ULONG cbOut);

// "+09:00", "-03:30"; seconds only where the offset has them ("+00:09:21").
void FormatUtcOffset(long lSeconds, CHAR szOut[16]);

// A length of time in hours and minutes, seconds dropped: "8 h", "5 h 30 min",
// "45 min", "0 min". Negative lengths count as their amount.
void FormatHoursMinutes(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut);

// How far a clock whose offset is lSeconds more than the local clock's is
// from it: "8 h ahead", "5 h 30 min behind", "same time".
void FormatClockDifference(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut);

// The same in words a listener understands: "8 hours", "1 hour 30 minutes",
// "1 minute"; "8 hours ahead", "30 minutes behind", "same time".
void FormatSpokenLength(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut);
void FormatSpokenDifference(HAB hab, long lSeconds, PSZ pszOut, ULONG cbOut);

// The next change of a clock's UTC offset or daylight saving after an
// instant: its first second and the local times on both sides of it.
struct ZONESHIFT {
    int64_t atSeconds;  // seconds since 1970 UTC
    struct tm before;   // at atSeconds - 1
    struct tm after;    // at atSeconds
};

// How far ahead FindNextZoneShift looks: every zone with daylight saving
// changes within a year.
#define ZONESHIFT_LOOKAHEAD_DAYS 400

// The first change after t within the look-ahead; false when there is none.
// Changes are looked for a day apart, so a change undone within one day is
// not seen.
bool FindNextZoneShift(const WTDPANELINST* pInst, double t, ZONESHIFT* pShift);

// "CEST from Sun 28 Mar 2027 02:00": the new abbreviation and the wall-clock
// time at which the change happens, as the clocks showed it before, with the
// day and month names of the clock's locale; "No daylight-saving change"
// when FindNextZoneShift finds none. UTF-8.
void FormatNextZoneShift(HAB hab, const WTDPANELINST* pInst, double t, PSZ pszOut, ULONG cbOut);
