// The day marker: "+1" after the date of a clock whose date is already
// tomorrow against the local clock, "−1" when it is still yesterday there.
#pragma once

#include <cstddef>
#include <ctime>

#include "record/PanelInstance.h"

// The clock's date less the local date, in days (−2 … +2 for real zones).
LONG DayOffset(const struct tm& clock, const struct tm& local);

// The marker for lDays, in the digits that the text puiDigitsFrom writes its
// numbers in (ASCII when it has none): "+1", "−1" (with U+2212); empty for 0.
// Cut to cch - 1 units; nothing for cch 0.
void FormatDayMarker(LONG lDays, const UniChar* puniDigitsFrom, UniChar* puni, size_t cch);

// Recomputes lDayOffset and the marker texts of the panel from the clock's
// local time at dLastTime and the local zone's; without a home zone or with
// the marker turned off the marker is empty. TRUE when its text changed.
BOOL UpdateDayMarker(WTDPANELINST* pInst, const struct tm& local);
