// The time zone selection dialog (template 700): a zone picked by country
// from the time zone database fills in its rule and reference coordinates,
// which the user may then change by hand.
#pragma once

#include "dialogs/ClockProperties.h"
#include "platform/os2.h"
#include "record/PanelData.h"

// The dialog's creation data, edited in place; its result on OK.
struct ZoneDialogData {
    HAB hab;
    HMQ hmq;                  // not used
    CHAR description[128];    // the page's description, to preselect a country;
                              // a default one becomes the chosen zone's city on OK
    CHAR zoneRule[64];        // the page's zone rule; the result
    WTDCOORDS coords;         // the clock's coordinates; the result
    UconvObject uconvDisplay; // UCS-2 to the display code page, or none
    UconvObject uconvUtf8;    // UTF-8 to UCS-2, or none
};

// Runs the dialog for the clock setup page and hands what it leaves back to
// the page's zone rule field, the copy's coordinates, the page's coordinate
// text and, when the dialog renamed the clock, its description field; the
// "Coordinates" check box is the user's to set.
void ChooseTimeZone(HWND hwndPage, ClockPropsCopy* pCopy);

// Dialog procedure of template 700; creation data a ZoneDialogData.
MRESULT EXPENTRY ZoneDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
