// Copy times (Ctrl+C): the clocks as lines of text on the clipboard, one per
// clock, for pasting into a message or an invitation.
#pragma once

#include <ctime>
#include <string>

#include "app/AppData.h"

// One clock as it is copied: its description and its local time, with
// tm_gmtoff and tm_zone (in the process code page, or null) filled.
struct COPYCLOCK {
    const UniChar* puniDesc;
    struct tm local;
};

// The clocks' lines in columns, each ended by "\n", as
// "Tokyo   Thu 2026-12-24 15:04  JST  (UTC+09:00)": the description,
// weekday, date and time in the universal locale, so that every reader can
// read them, the zone's abbreviation (its offset, as "+0530", when it has
// none) and the offset from UTC.
std::basic_string<UniChar> FormatCopyText(const COPYCLOCK* pClocks, size_t cClocks);

// Puts the lines of every clock, at the instant its panel shows, on the
// clipboard in UTF-8 and in the process code page, in the order the window
// is read: columns from the left, each from the top. A clock that has not
// shown a time yet is left out. FALSE when the clipboard could not be had.
BOOL CopyTimes(const AppData* pApp);
