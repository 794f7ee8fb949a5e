// The colour dialog (template 500): the colour wheel with red, green and blue
// spin buttons, editing one colour in place, the opening colour shown beside
// the one chosen so far.
#pragma once

#include "platform/os2.h"

// The dialog's creation data; the dialog edits the colour bytes in place.
struct ColourDialogData {
    USHORT size;  // 12
    UCHAR blue;
    UCHAR green;
    UCHAR red;
    UCHAR reserved[3];
    ULONG cancelled;  // set to 1 when the user cancels
};
static_assert(sizeof(ColourDialogData) == 12, "ColourDialogData is 12 bytes");

// Runs the colour dialog over hwndOwner for the colour of hwndWell and,
// unless cancelled, sets the well to the result. The dialog is centred over
// the owner's window and titled pszTitle (what the colour is for), if given.
void ChooseColour(HWND hwndOwner, HWND hwndWell, PCSZ pszTitle = nullptr);

// Dialog procedure of template 500; creation data a ColourDialogData.
MRESULT EXPENTRY ColourDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
