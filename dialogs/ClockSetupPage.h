// The "~Clock Setup" page of the clock properties notebook (template 300):
// description, zone rule, locale, coordinates in use, and the time and date
// styles with their custom formats.
#pragma once

#include "dialogs/ClockProperties.h"

// Dialog procedure of the page; creation data the notebook's ClockPropsCopy.
MRESULT EXPENTRY ClockSetupPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Rebuilds pCopy->record from the page, on OK; returns 1.
ULONG ReadClockSetupPage(HWND hwndPage, ClockPropsCopy* pCopy);

// Puts what the zone rule of the page means now into the notebook's status
// line of the page; nothing before the page has its page id.
void ShowZoneRuleMeaning(HWND hwndPage);
