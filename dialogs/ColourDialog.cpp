#include "dialogs/ColourDialog.h"

void ChooseColour(HWND, HWND) {}

MRESULT EXPENTRY ColourDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
