#include "panel/DisplayPanel.h"

MRESULT EXPENTRY WTDisplayPanel(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
