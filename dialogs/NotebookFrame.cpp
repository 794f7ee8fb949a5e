#include "dialogs/NotebookFrame.h"

#include "app/MessageHelpers.h"
#include "resources/Resources.h"

namespace {

constexpr USHORT TAB_WIDTH = 75;
constexpr USHORT TAB_HEIGHT = 22;
constexpr USHORT PAGE_STYLE = BKA_STATUSTEXTON | BKA_MAJOR | BKA_AUTOPAGESIZE;

}  // namespace

HWND QueryNotebook(HWND hwndFrame)
{
    return WinWindowFromID(hwndFrame, IDC_NOTEBOOK);
}

BOOL SetUpNotebookFrame(HWND hwndFrame)
{
    const HWND hwndBook = QueryNotebook(hwndFrame);
    const HAB hab = WinQueryAnchorBlock(hwndFrame);
    // Each label has its own buffer: the notebook keeps the pointers until
    // it has made its buttons.
    CHAR szOk[CCH_STRING], szCancel[CCH_STRING], szHelp[CCH_STRING];
    LoadStringOr(hab, IDS_BUTTON_OK, "OK", szOk, sizeof szOk);
    LoadStringOr(hab, IDS_BUTTON_CANCEL, "Cancel", szCancel, sizeof szCancel);
    LoadStringOr(hab, IDS_BUTTON_HELP, "~Help", szHelp, sizeof szHelp);
    NOTEBOOKBUTTON buttons[] = {
        {szOk, DID_OK, NULLHANDLE, BS_AUTOSIZE | BS_DEFAULT},
        {szCancel, DID_CANCEL, NULLHANDLE, BS_AUTOSIZE},
        {szHelp, IDC_NOTEBOOK_HELP, NULLHANDLE, BS_AUTOSIZE | BS_HELP},
    };
    if (!WinSendMsg(hwndBook, BKM_SETNOTEBOOKBUTTONS, MPFROMLONG(3), MPFROMP(buttons))) return FALSE;
    return WinSendMsg(hwndBook, BKM_SETDIMENSIONS, MPFROM2SHORT(TAB_WIDTH, TAB_HEIGHT), MPFROMSHORT(BKA_MAJORTAB)) !=
           0;
}

ULONG InsertNotebookPage(HWND hwndFrame, ULONG idPage, PFNWP pfnPage, PVOID pCreate, USHORT usOrder, ULONG idTab,
                         PCSZ pszTab)
{
    CHAR szTab[CCH_STRING];
    LoadStringOr(WinQueryAnchorBlock(hwndFrame), idTab, pszTab, szTab, sizeof szTab);
    const HWND hwndBook = QueryNotebook(hwndFrame);
    const HWND hwndPage = WinLoadDlg(hwndBook, hwndBook, pfnPage, NULLHANDLE, idPage, pCreate);
    const ULONG ulPageId =
        LONGFROMMR(WinSendMsg(hwndBook, BKM_INSERTPAGE, MPFROMLONG(0), MPFROM2SHORT(PAGE_STYLE, usOrder)));
    if (ulPageId == 0) return 0;
    if (!WinSendMsg(hwndBook, BKM_SETTABTEXT, MPFROMLONG(ulPageId), MPFROMP(szTab))) return 0;
    if (!WinSendMsg(hwndBook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(ulPageId), MPFROMHWND(hwndPage))) return 0;
    return ulPageId;
}

HWND QueryNotebookPageWindow(HWND hwndFrame, ULONG ulPageId)
{
    const LONG lPage =
        LONGFROMMR(WinSendMsg(QueryNotebook(hwndFrame), BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(ulPageId), MPVOID));
    if (lPage == BOOKERR_INVALID_PARAMETERS) return NULLHANDLE;
    return HWND(lPage);
}

MRESULT FinishNotebookFrameInit(HWND hwndFrame, BOOL fPopulated)
{
    WinSendMsg(hwndFrame, WM_SETICON, MPFROMLONG(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, IDP_ICON)), MPVOID);
    if (!fPopulated) {
        ShowErrorMessage(hwndFrame, IDS_ERROR_NOTEBOOK);
        return MRFROMLONG(TRUE);
    }
    CentreWindow(hwndFrame);
    // FALSE: the focus goes to the first control of the top page.
    return MRFROMLONG(FALSE);
}

MRESULT DestroyNotebookFrame(HWND hwndFrame, MPARAM mp1, MPARAM mp2)
{
    // A frame does not free an icon it was given; this one loaded it.
    const HPOINTER hptr = HPOINTER(LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYICON, MPVOID, MPVOID)));
    if (hptr) WinDestroyPointer(hptr);
    return WinDefDlgProc(hwndFrame, WM_DESTROY, mp1, mp2);
}

MRESULT NotebookPageCommand(HWND hwndPage, MPARAM mp1, MPARAM mp2)
{
    const USHORT usCommand = SHORT1FROMMP(mp1);
    if (usCommand == DID_OK || usCommand == DID_CANCEL) WinPostMsg(WinQueryWindow(hwndPage, QW_OWNER), WM_COMMAND, mp1, mp2);
    return MRFROMLONG(0);
}
