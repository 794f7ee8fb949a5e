// The "~Appearance" page of the clock properties notebook (template 400): the
// clock's font face in a sample and its four colours in wells, which hold
// them as their presentation parameters until OK reads them back.
#pragma once

#include "dialogs/ClockProperties.h"

// Dialog procedure of the page; creation data the notebook's ClockPropsCopy.
MRESULT EXPENTRY AppearancePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Rebuilds pCopy->look from the sample and the wells, on OK; returns 1.
ULONG ReadAppearancePage(HWND hwndPage, ClockPropsCopy* pCopy);
