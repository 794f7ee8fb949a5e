#include "app/MessageHelpers.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win/pmext.h"
#include "resources/Resources.h"

void LoadStringOr(HAB hab, ULONG idString, PCSZ pszFallback, PSZ pszBuf, LONG cchBuf)
{
    if (WinLoadString(hab, NULLHANDLE, idString, cchBuf, pszBuf) == 0) std::snprintf(pszBuf, cchBuf, "%s", pszFallback);
}

std::string LoadedText(ULONG idString, PCSZ pszFallback, ...)
{
    // Room for a translation longer than the English (the version's notice).
    CHAR szFormat[4 * CCH_STRING];
    LoadStringOr(NULLHANDLE, idString, pszFallback, szFormat, sizeof szFormat);
    std::va_list args, again;
    va_start(args, pszFallback);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, szFormat, args);
    va_end(args);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, szFormat, again);
    va_end(again);
    return text;
}

void NameForScreenReader(HWND hwndDlg, ULONG idControl, ULONG idString, PCSZ pszFallback)
{
    CHAR szName[CCH_STRING];
    LoadStringOr(WinQueryAnchorBlock(hwndDlg), idString, pszFallback, szName, sizeof szName);
    WinSetAccessibleName(WinWindowFromID(hwndDlg, idControl), szName);
}

ULONG ShowErrorMessage(HWND hwndOwner, USHORT idString)
{
    if (!hwndOwner) hwndOwner = HWND_DESKTOP;
    HAB hab = WinQueryAnchorBlock(hwndOwner);
    CHAR szText[CCH_STRING], szTitle[20];
    // The loaded text is shown as it stands, never used as a format.
    if (WinLoadString(hab, NULLHANDLE, idString, sizeof szText, szText) == 0)
        std::snprintf(szText, sizeof szText, "Error %d\n(Failed to load string resource)", idString);
    LoadStringOr(hab, IDS_ERROR_TITLE, "Error", szTitle, sizeof szTitle);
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
