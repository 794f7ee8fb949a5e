#include "app/AboutBox.h"

#include <cstdio>

#include "app/MessageHelpers.h"
#include "resources/Resources.h"

namespace {

// Fills a dialog item from a one-placeholder format of the string table.
void SetFormattedItem(HWND hwnd, HAB hab, ULONG idItem, ULONG idString, PCSZ pszFallback, PCSZ pszValue)
{
    CHAR szFormat[CCH_STRING], szText[320];
    LoadStringOr(hab, idString, pszFallback, szFormat, sizeof szFormat);
    std::snprintf(szText, sizeof szText, szFormat, pszValue);
    WinSetDlgItemText(hwnd, idItem, szText);
}

}  // namespace

MRESULT EXPENTRY ProductInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        HAB hab = WinQueryAnchorBlock(hwnd);
        SetFormattedItem(hwnd, hab, IDC_VERSION, IDS_VERSION, "V%s", PROGRAM_VERSION);
        SetFormattedItem(hwnd, hab, IDC_COPYRIGHT, IDS_COPYRIGHT, "(C) %s", PROGRAM_YEARS);
        CentreWindow(hwnd);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
