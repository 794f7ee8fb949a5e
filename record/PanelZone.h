// A panel's zone rule, parsed when it changes and used on every tick.
#pragma once

#include <cstdint>
#include <ctime>

#include "record/PanelInstance.h"

// Reads szTZ into the panel's parsed rule; an invalid rule converts as UTC.
void ParsePanelZone(WTDPANELINST* pInst);
// Frees both parsed rules, the clock's and the home zone's.
void FreePanelZone(WTDPANELINST* pInst);

// Reads the program's own zone rule, against which the clock tells how far
// ahead it is; null forgets it.
void ParsePanelHomeZone(WTDPANELINST* pInst, const char* pszTZ);

// The clock's local time at t (seconds since 1970 UTC); false when the instant
// cannot be broken down.
bool PanelLocalTime(const WTDPANELINST* pInst, double t, struct tm* ptm);

// How a wall-clock time of the clock's zone maps to an instant.
enum class WallTimeMatch {
    Exact,     // one instant shows that time
    Repeated,  // the clocks were turned back: the earlier of two instants
    Skipped,   // the clocks were turned forward past it: the first instant after the gap
    None,      // no instant near it can be broken down
};

// The instant at which the clock shows wallSeconds (its local date and time
// as seconds since 1970-01-01 00:00 of that calendar), into *pt.
WallTimeMatch PanelInstantOfWallTime(const WTDPANELINST* pInst, int64_t wallSeconds, int64_t* pt);

// The local time of the program's own zone at t; false without a home zone
// or when the instant cannot be broken down.
bool PanelHomeTime(const WTDPANELINST* pInst, double t, struct tm* ptm);
