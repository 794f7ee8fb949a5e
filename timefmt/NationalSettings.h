// A panel's national conventions and the format strings its locale styles
// hand to the locale formatter.
#pragma once

#include "record/PanelInstance.h"

#define WTD_NATIONAL_APP "PM_Default_National"

// Reads the national conventions of the user profile into the panel, then
// resolves uniTimeFormat and uniDateFormat from the styles in flFlags.
void RefreshFormats(WTDPANELINST* pInst);

// Takes the locale's time format and its time separator; writes into
// uniOut (64 units, terminated, cut to 63) the format without its seconds:
// the first occurrence of the separator (its first 13 units) followed by
// "%S" removed, else the first "%S" with the literal text directly after it
// up to the next conversion, space or end (its unit, as in "%S秒"). A format
// with neither is copied unchanged. Returns TRUE when something was removed.
BOOL RemoveSecondsField(const UniChar* puniFormat, const UniChar* puniSeparator, UniChar uniOut[64]);
