// The two text forms of a clock's coordinates: the stored form of the time
// zone database ("+404251-0740023"), read into a WTDCOORDS, and the shown
// form of the clock setup page ("+4042-07400").
#pragma once

#include "platform/os2.h"
#include "record/PanelData.h"

// Room for the longest shown text any record makes, a foreign one included:
// "-32768255-32768255" and its NUL.
#define CCH_COORDTEXT 19

// Writes the shown form: sign, degrees (two digits at least) and minutes of
// the latitude, then sign, degrees (three digits at least) and minutes of the
// longitude. A marker of 0 to -1 degree shows as "-" ("+5130-00008").
void FormatCoordinates(const WTDCOORDS* pCoords, CHAR szOut[CCH_COORDTEXT]);

// Reads the stored form, each part a sign, degrees and two-digit minutes,
// seconds after them ignored. TRUE when both parts were read; on FALSE a
// latitude that was read is kept and nothing else changes.
BOOL ParseCoordinates(PCSZ pszText, WTDCOORDS* pCoords);
