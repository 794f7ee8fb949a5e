#include "app/MessageHelpers.h"

#include <cstdio>

#include "resources/Resources.h"

ULONG ShowErrorMessage(HWND hwndOwner, USHORT idString)
{
    if (!hwndOwner) hwndOwner = HWND_DESKTOP;
    HAB hab = WinQueryAnchorBlock(hwndOwner);
    CHAR szText[256], szTitle[20];
    // The loaded text is shown as it stands, never used as a format.
    if (WinLoadString(hab, NULLHANDLE, idString, sizeof szText, szText) == 0)
        std::snprintf(szText, sizeof szText, "Error %d\n(Failed to load string resource)", idString);
    if (WinLoadString(hab, NULLHANDLE, IDS_ERROR_TITLE, sizeof szTitle, szTitle) == 0)
        std::snprintf(szTitle, sizeof szTitle, "Error");
    return WinMessageBox(HWND_DESKTOP, hwndOwner, szText, szTitle, 0, MB_OK | MB_ERROR);
}

void CentreWindow(HWND hwnd)
{
    LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    SWP swp;
    if (!WinQueryWindowPos(hwnd, &swp)) return;
    // Centred, not clamped: a window larger than the screen gets negative
    // coordinates.
    WinSetWindowPos(hwnd, HWND_TOP, (cxScreen - swp.cx) / 2, (cyScreen - swp.cy) / 2, 0, 0,
                    SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}
