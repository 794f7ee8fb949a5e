// A panel's zone rule, parsed when it changes and used on every tick.
#pragma once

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

// The local time of the program's own zone at t; false without a home zone
// or when the instant cannot be broken down.
bool PanelHomeTime(const WTDPANELINST* pInst, double t, struct tm* ptm);
