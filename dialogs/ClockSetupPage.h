// The "~Clock Setup" page of the clock properties notebook (template 300):
// description, zone rule, locale, coordinates in use, and the time and date
// styles with their custom formats.
#pragma once

#include "dialogs/ClockProperties.h"

// Dialog procedure of the page; creation data the notebook's ClockPropsCopy.
MRESULT EXPENTRY ClockSetupPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Rebuilds pCopy->record from the page, on OK; returns 1.
ULONG ReadClockSetupPage(HWND hwndPage, ClockPropsCopy* pCopy);

// On OK of the notebook hwndFrame: TRUE to go on. A zone rule that is not
// understood asks whether to keep it; No turns to the page and puts the
// focus in the rule field, and the notebook stays open.
BOOL ConfirmZoneRule(HWND hwndFrame, HWND hwndPage, const ClockPropsCopy* pCopy);

// Puts what the zone rule of the page means now into the notebook's status
// line of the page; nothing before the page has its page id.
void ShowZoneRuleMeaning(HWND hwndPage);
