// The tooltip of a clock panel: what the clock's zone is at the instant the
// panel shows.
#pragma once

#include "record/PanelInstance.h"

// One line each, joined by "\n", in UTF-8: the zone (the rule as the clock
// holds it, "UTC" for none); its abbreviation and UTC offset; how far it is
// from the local clock, once the shell has named the local zone; the next
// change of its offset or "No daylight-saving change"; with coordinates,
// the day's length. Empty before the panel has shown a time.
void FormatPanelToolTip(HAB hab, const WTDPANELINST* pInst, PSZ pszOut, ULONG cbOut);
