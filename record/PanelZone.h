// A panel's zone rule, parsed when it changes and used on every tick.
#pragma once

#include <ctime>

#include "record/PanelInstance.h"

// Reads szTZ into the panel's parsed rule; an invalid rule converts as UTC.
void ParsePanelZone(WTDPANELINST* pInst);
void FreePanelZone(WTDPANELINST* pInst);

// The clock's local time at t (seconds since 1970 UTC); false when the instant
// cannot be broken down.
bool PanelLocalTime(const WTDPANELINST* pInst, double t, struct tm* ptm);
