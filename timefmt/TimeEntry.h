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
