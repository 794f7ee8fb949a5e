// A time of day as the user types it for a clock: "9:30", "21:30",
// "9:30 pm", read by the clock's locale.
#pragma once

#include "record/PanelInstance.h"

struct TIMEOFDAY {
    int hour;    // 0 … 23
    int minute;  // 0 … 59
    int second;  // 0 … 59
};

// The names of the two halves of the day that a typed time may carry.
#define DAYHALF_NAMES 3
struct DAYHALFNAMES {
    const char* am[DAYHALF_NAMES];  // null or empty entries are skipped
    const char* pm[DAYHALF_NAMES];
};

// Takes hours, then optionally minutes and seconds, each after ':' or '.'
// or the first character of pszSeparator, and a day-half name before or
// after, case ignored in ASCII letters, spaces around; 12 with a name is the
// first hour of its half. Returns FALSE, *pTime untouched, for anything else
// or a value out of range.
BOOL ParseTimeOfDay(PCSZ pszText, PCSZ pszSeparator, const DAYHALFNAMES* pNames, TIMEOFDAY* pTime);

// The same by the panel's locale: its own names of the day's halves, those
// of the national settings and "am"/"pm", and its time separator.
BOOL ParsePanelTimeOfDay(const WTDPANELINST* pInst, PCSZ pszText, TIMEOFDAY* pTime);

// Whether the clock shows the time as a 12-hour clock does: by the national
// settings in the system style, else by its format, which gives 21:41 as it
// gives 09:41 but for the name of the day's half (a format without the hour
// shows no 12-hour clock).
BOOL PanelShowsTwelveHours(const WTDPANELINST* pInst);

// The time of day in the clock's 12- or 24-hour form as ParsePanelTimeOfDay
// reads it back: hours and minutes in its separator, and in the 12-hour
// form the name of the day's half, before the time where the clock puts it
// there. In the display code page; empty when cb is too small.
void FormatPanelTimeOfDay(const WTDPANELINST* pInst, int hour, int minute, PSZ psz, size_t cb);
