// The program settings notebook: the title bar, the compact view, the
// columns and the order of the clocks.
#pragma once

#include "platform/os2.h"
#include "record/PanelData.h"

// Room for one line of the clock list: a description of WTD_DESC_MAX
// characters in the display code page, up to 4 bytes each, and its NUL.
#define CB_CLOCKLINE (4 * WTD_DESC_MAX + 1)

// Edits the program's preferences and the order of the clocks; applies them
// to the client's AppData and panels only when the user leaves with OK, and
// then returns 1.
ULONG EditProgramSettings(HWND hwndClient);

// The line of the clock list for one clock: its description (converted with
// uconv; empty without one), then the zone rule in parentheses, the rule cut
// at its first comma with "..." in its place. At most WTD_DESC_MAX
// characters, cut between characters.
void FormatClockLine(const WTDPANELDATA* pRecord, UconvObject uconv, PSZ pszLine, ULONG cbLine);

MRESULT EXPENTRY SettingsNotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY CommonPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
