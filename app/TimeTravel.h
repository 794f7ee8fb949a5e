// Looking at another moment: every clock shows now + an offset, moved by the
// wheel and the keys or to a typed time, and brought back to now. The clocks
// keep the offset and go on ticking.
#pragma once

#include "app/AppData.h"

#define TRAVEL_QUARTER (15 * 60)
#define TRAVEL_HOUR (60 * 60)
#define TRAVEL_DAY (24 * 60 * 60)

// The move of one wheel notch (SB_LINEUP: later, SB_LINEDOWN: earlier) with
// the keys held (KC_*): a quarter of an hour, with Shift an hour, with Ctrl
// a day. 0 for another command.
LONG WheelTravelStep(USHORT usCommand, USHORT fsKeys);

// The move of a key: Up and Down as the wheel; PageUp and PageDown an hour,
// with Ctrl a day. 0 for another key.
LONG KeyTravelStep(USHORT vk, USHORT fsKeys);

// Escape and Home bring the clocks back to now.
BOOL IsReturnKey(USHORT vk);

// How far the shown instant lies from now, as the title shows it, in UTF-8:
// "+3:15", "−0:45" (with U+2212), "+1d 2:00"; seconds are left off, so
// "+3:14" for 3 h 14 min 27 s.
void FormatTravelOffset(LONG lOffset, PSZ psz, ULONG cb);

// Moves the shown instant by lSeconds; back to now.
void TravelBy(HWND hwndClient, LONG lSeconds);
void ReturnToNow(HWND hwndClient);

// Moves the shown instant to llInstant (seconds since 1970). FALSE, moving
// nothing, when the clocks cannot show it: it lies outside the range that
// QueryTravelRange gives.
BOOL TravelTo(HWND hwndClient, long long llInstant);

// The first and the last instant the clocks can show when the system's
// clock reads llNow: a day inside the time values, and no farther from now
// than the offset holds.
void QueryTravelRange(long long llNow, long long* pllFirst, long long* pllLast);

// Why TravelTo refuses the time pszTyped: the range, in UTC to the minute.
void FormatTravelRefusal(HAB hab, PCSZ pszTyped, PSZ psz, ULONG cb);

// The title, the clocks' markers and the menu item as the offset is: after
// the title bar was shown or hidden or a clock was added.
void ShowTravelState(HWND hwndClient);
