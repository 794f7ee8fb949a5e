#include "dialogs/AppearancePage.h"

MRESULT EXPENTRY AppearancePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG ReadAppearancePage(HWND, ClockPropsCopy*) { return 1; }
