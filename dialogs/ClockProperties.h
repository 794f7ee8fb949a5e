// The clock properties notebook: one clock's settings record and appearance
// edited in a working copy, sent back to its panel only on OK.
#pragma once

#include "app/Appearance.h"
#include "platform/os2.h"
#include "record/PanelData.h"

// The working copy of one clock, the creation data of the notebook and of
// its pages, which edit it in place.
struct ClockPropsCopy {
    HAB hab;
    HMQ hmq;
    USHORT index;            // the clock's index, 0-based
    alignas(8) WTDPANELDATA record;  // edited by the clock setup page; aligned as a record on its own
    WTDLOOK look;            // the panel's font face and colours
    ULONG setupPageId;       // notebook page of "~Clock Setup"
    ULONG appearancePageId;  // notebook page of "~Appearance"; 0 while there is none
    LONG result;             // 1 after OK
    UconvObject uconv;       // UCS-2 to and from the display code page; null when none
};

// Edits clock usIndex in a modal notebook; 1 when the user accepted with OK.
ULONG EditClockProperties(HWND hwndClient, USHORT usIndex);

// The notebook frame's dialog procedure; creation data the ClockPropsCopy.
MRESULT EXPENTRY ClockNotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Sets up the frame's notebook and inserts the pages; TRUE on success.
BOOL PopulateClockNotebook(HWND hwndDlg, ClockPropsCopy* pCopy);
