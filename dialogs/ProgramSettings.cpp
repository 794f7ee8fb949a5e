#include "dialogs/ProgramSettings.h"

#include <cstring>

#include "app/AppData.h"
#include "app/ClockCollection.h"
#include "app/HoraveldWindow.h"
#include "app/MessageHelpers.h"
#include "dialogs/NotebookFrame.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

const char16_t displayConversion[] = u"@map=display,path=no";

#define MAX_COMPACT_THRESHOLD 500

// What the notebook edits; nothing reaches AppData or a panel before OK.
struct SettingsCopy {
    HAB hab;
    HMQ hmq;
    USHORT count;
    WTDPANELDATA records[MAX_CLOCKS];  // only description and zone rule are shown
    USHORT order[MAX_CLOCKS];          // clock index at each place of the list
    ULONG pageId;
    USHORT flags;
    BOOL fDayMark;
    USHORT compactThreshold;
    USHORT perColumn;
    UCHAR descWidth;
    LONG result;  // 1 after OK
    UconvObject uconv;
};

// The notebook is modal, so one copy at a time.
SettingsCopy* pageCopy = nullptr;

// ---------------------------------------------------------------------------
// The clock list line

// A line that takes whole UTF-8 characters while it holds fewer than
// WTD_DESC_MAX of them.
class ClockLine {
public:
    ClockLine(PSZ psz, ULONG cb) : psz_(psz), cb_(cb) { psz_[0] = '\0'; }

    void append(PCSZ pszText, size_t cchText)
    {
        for (size_t i = 0; i < cchText && pszText[i]; ++i) {
            const bool startsCharacter = (UCHAR(pszText[i]) & 0xC0) != 0x80;
            if (startsCharacter && (chars_ == WTD_DESC_MAX || !roomForCharacter(pszText + i))) break;
            if (startsCharacter) ++chars_;
            psz_[bytes_++] = pszText[i];
        }
        psz_[bytes_] = '\0';
    }
    void append(PCSZ pszText) { append(pszText, std::strlen(pszText)); }

private:
    PSZ psz_;
    ULONG cb_;
    ULONG bytes_ = 0;
    ULONG chars_ = 0;

    bool roomForCharacter(PCSZ pch) const
    {
        size_t n = 1;
        while (pch[n] && (UCHAR(pch[n]) & 0xC0) == 0x80) ++n;
        return bytes_ + n < cb_;
    }
};

// The description in the display code page; empty when it cannot be had.
void ConvertDescription(const WTDPANELDATA* pRecord, UconvObject uconv, PSZ psz, ULONG cb)
{
    psz[0] = '\0';
    if (!uconv) return;
    UniChar uniDesc[WTD_DESC_MAX + 1];
    std::memcpy(uniDesc, pRecord->uniDesc, sizeof uniDesc - sizeof(UniChar));
    uniDesc[WTD_DESC_MAX] = 0;
    if (UniStrFromUcs(uconv, psz, uniDesc, int(cb)) != ULS_SUCCESS) psz[0] = '\0';
}

// ---------------------------------------------------------------------------
// The "Common" page

void FillClockList(HWND hwndPage, const SettingsCopy* pCopy)
{
    for (USHORT i = 0; i < pCopy->count; ++i) {
        CHAR szLine[CB_CLOCKLINE];
        FormatClockLine(&pCopy->records[i], pCopy->uconv, szLine, sizeof szLine);
        const SHORT sItem = SHORT1FROMMR(
            WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(szLine)));
        WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_SETITEMHANDLE, MPFROMSHORT(sItem), MPFROMLONG(i));
    }
}

void SetSpinButton(HWND hwndPage, ULONG id, LONG lUpper, LONG lValue)
{
    WinSendDlgItemMsg(hwndPage, id, SPBM_SETLIMITS, MPFROMLONG(lUpper), MPFROMLONG(0));
    WinSendDlgItemMsg(hwndPage, id, SPBM_SETCURRENTVALUE, MPFROMLONG(lValue), MPVOID);
}

// TRUE with *pValue when the spin button holds a value within its limits.
BOOL QuerySpinButton(HWND hwndPage, ULONG id, LONG* pValue)
{
    return WinSendDlgItemMsg(hwndPage, id, SPBM_QUERYVALUE, MPFROMP(pValue), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID)) !=
           0;
}

SHORT ClockListCount(HWND hwndPage)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
}

SHORT ClockListSelection(HWND hwndPage)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
}

// The arrows offer only the moves the selected clock can make.
void EnableMoveButtons(HWND hwndPage)
{
    const SHORT sSelected = ClockListSelection(hwndPage);
    WinEnableWindow(WinWindowFromID(hwndPage, IDC_MOVEUP), sSelected > 0);
    WinEnableWindow(WinWindowFromID(hwndPage, IDC_MOVEDOWN),
                    sSelected >= 0 && sSelected < ClockListCount(hwndPage) - 1);
}

void SetUpMoveButtons(HWND hwndPage, HAB hab)
{
    CHAR szTip[CCH_STRING];
    LoadStringOr(hab, IDS_MOVE_UP, "Move up", szTip, sizeof szTip);
    WinSetToolTip(WinWindowFromID(hwndPage, IDC_MOVEUP), szTip);
    LoadStringOr(hab, IDS_MOVE_DOWN, "Move down", szTip, sizeof szTip);
    WinSetToolTip(WinWindowFromID(hwndPage, IDC_MOVEDOWN), szTip);
    EnableMoveButtons(hwndPage);
}

// Moves the selected clock one place up (sStep -1) or down (+1), keeping its
// handle, which tells OK which clock stands there.
void MoveSelectedClock(HWND hwndPage, SHORT sStep)
{
    const SHORT sFrom = ClockListSelection(hwndPage);
    const SHORT sTo = SHORT(sFrom + sStep);
    if (sFrom < 0 || sTo < 0 || sTo >= ClockListCount(hwndPage)) return;
    CHAR szLine[CB_CLOCKLINE];
    WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_QUERYITEMTEXT, MPFROM2SHORT(sFrom, sizeof szLine), MPFROMP(szLine));
    const MRESULT handle = WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_QUERYITEMHANDLE, MPFROMSHORT(sFrom), MPVOID);
    WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_DELETEITEM, MPFROMSHORT(sFrom), MPVOID);
    WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_INSERTITEM, MPFROMSHORT(sTo), MPFROMP(szLine));
    WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_SETITEMHANDLE, MPFROMSHORT(sTo), MPFROMLONG(LONGFROMMR(handle)));
    WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_SELECTITEM, MPFROMSHORT(sTo), MPFROMSHORT(TRUE));
    EnableMoveButtons(hwndPage);
}

MRESULT OnCommonPageInit(HWND hwndPage, MPARAM mp1, MPARAM mp2)
{
    pageCopy = static_cast<SettingsCopy*>(PVOIDFROMMP(mp2));
    if (!pageCopy) return MRFROMLONG(TRUE);
    FillClockList(hwndPage, pageCopy);
    if (pageCopy->count > 0)
        WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    if (pageCopy->flags & PREF_TITLEBAR)
        WinSendDlgItemMsg(hwndPage, IDC_SHOWTITLEBAR, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    if (pageCopy->fDayMark) WinSendDlgItemMsg(hwndPage, IDC_SHOWDAYMARK, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    SetSpinButton(hwndPage, IDC_COMPACTTHRESHOLD, MAX_COMPACT_THRESHOLD, pageCopy->compactThreshold);
    SetSpinButton(hwndPage, IDC_DESCWIDTH, MAX_DESC_WIDTH, pageCopy->descWidth);
    SetSpinButton(hwndPage, IDC_PERCOLUMN, MAX_CLOCKS, pageCopy->perColumn);
    SetUpMoveButtons(hwndPage, pageCopy->hab);
    WinSetListItemsMovable(WinWindowFromID(hwndPage, IDC_CLOCKLIST), TRUE);
    return WinDefDlgProc(hwndPage, WM_INITDLG, mp1, mp2);
}

MRESULT OnCommonPageCommand(HWND hwndPage, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case IDC_MOVEUP: MoveSelectedClock(hwndPage, -1); return MRFROMLONG(0);
    case IDC_MOVEDOWN: MoveSelectedClock(hwndPage, 1); return MRFROMLONG(0);
    default: return NotebookPageCommand(hwndPage, mp1, mp2);
    }
}

MRESULT OnCommonPageControl(HWND hwndPage, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) == IDC_CLOCKLIST && SHORT2FROMMP(mp1) == LN_SELECT) EnableMoveButtons(hwndPage);
    return WinDefDlgProc(hwndPage, WM_CONTROL, mp1, mp2);
}

// Alt+Up and Alt+Down in the list move the selected clock, as the arrows do.
MRESULT OnCommonPageChar(HWND hwndPage, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT vk = SHORT2FROMMP(mp2);
    const bool altArrow = (fs & KC_VIRTUALKEY) && (fs & KC_ALT) && !(fs & KC_KEYUP) && (vk == VK_UP || vk == VK_DOWN);
    if (!altArrow || WinQueryFocus(HWND_DESKTOP) != WinWindowFromID(hwndPage, IDC_CLOCKLIST))
        return WinDefDlgProc(hwndPage, WM_CHAR, mp1, mp2);
    MoveSelectedClock(hwndPage, vk == VK_UP ? -1 : 1);
    return MRFROMLONG(TRUE);
}

MRESULT OnCommonPageDestroy(HWND hwndPage, MPARAM mp1, MPARAM mp2)
{
    pageCopy = nullptr;
    return WinDefDlgProc(hwndPage, WM_DESTROY, mp1, mp2);
}

// The order the list shows, unless an item's handle names no clock.
void ReadClockOrder(HWND hwndPage, SettingsCopy* pCopy)
{
    const SHORT n = ClockListCount(hwndPage);
    if (n <= 0) return;
    USHORT order[MAX_CLOCKS];
    for (SHORT j = 0; j < n && j < MAX_CLOCKS; ++j) {
        const ULONG ulHandle =
            LONGFROMMR(WinSendDlgItemMsg(hwndPage, IDC_CLOCKLIST, LM_QUERYITEMHANDLE, MPFROMSHORT(j), MPVOID));
        if (ulHandle >= MAX_CLOCKS) return;
        order[j] = USHORT(ulHandle);
    }
    std::memcpy(pCopy->order, order, sizeof(USHORT) * (n < MAX_CLOCKS ? n : MAX_CLOCKS));
}

void ReadCommonPage(HWND hwndPage, SettingsCopy* pCopy)
{
    const bool fTitleBar = SHORT1FROMMR(WinSendDlgItemMsg(hwndPage, IDC_SHOWTITLEBAR, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
    pCopy->flags = USHORT(fTitleBar ? pCopy->flags | PREF_TITLEBAR : pCopy->flags & ~PREF_TITLEBAR);
    pCopy->fDayMark = SHORT1FROMMR(WinSendDlgItemMsg(hwndPage, IDC_SHOWDAYMARK, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
    LONG lValue = 0;
    if (QuerySpinButton(hwndPage, IDC_COMPACTTHRESHOLD, &lValue)) pCopy->compactThreshold = USHORT(lValue);
    if (QuerySpinButton(hwndPage, IDC_DESCWIDTH, &lValue)) pCopy->descWidth = UCHAR(lValue);
    if (QuerySpinButton(hwndPage, IDC_PERCOLUMN, &lValue)) pCopy->perColumn = USHORT(lValue);
    ReadClockOrder(hwndPage, pCopy);
}

// ---------------------------------------------------------------------------
// The notebook

BOOL PopulateSettingsNotebook(HWND hwndDlg, SettingsCopy* pCopy)
{
    if (!SetUpNotebookFrame(hwndDlg)) return FALSE;
    const ULONG ulPageId = InsertNotebookPage(hwndDlg, IDD_COMMONPAGE, CommonPageProc, pCopy, BKA_NEXT, IDS_TAB_COMMON,
                                              "~Common");
    if (!ulPageId) return FALSE;
    pCopy->pageId = ulPageId;
    return TRUE;
}

MRESULT OnSettingsNotebookInit(HWND hwndDlg, MPARAM mp2)
{
    auto* pCopy = static_cast<SettingsCopy*>(PVOIDFROMMP(mp2));
    WinSetWindowPtr(hwndDlg, QWL_USER, pCopy);
    return FinishNotebookFrameInit(hwndDlg, pCopy && PopulateSettingsNotebook(hwndDlg, pCopy));
}

MRESULT OnSettingsNotebookCommand(HWND hwndDlg, MPARAM mp1, MPARAM mp2)
{
    auto* pCopy = static_cast<SettingsCopy*>(WinQueryWindowPtr(hwndDlg, QWL_USER));
    if (pCopy && SHORT1FROMMP(mp1) == DID_OK) {
        if (const HWND hwndPage = QueryNotebookPageWindow(hwndDlg, pCopy->pageId)) ReadCommonPage(hwndPage, pCopy);
        pCopy->result = 1;
    }
    return WinDefDlgProc(hwndDlg, WM_COMMAND, mp1, mp2);
}

// ---------------------------------------------------------------------------
// Applying the copy

void CopyFromAppData(const AppData* pApp, SettingsCopy* pCopy)
{
    pCopy->hab = pApp->hab;
    pCopy->hmq = pApp->hmq;
    pCopy->count = pApp->count;
    pCopy->flags = pApp->flags;
    pCopy->fDayMark = pApp->fDayMark;
    pCopy->compactThreshold = pApp->compactThreshold;
    pCopy->perColumn = pApp->perColumn;
    pCopy->descWidth = pApp->descWidth;
    for (USHORT i = 0; i < pCopy->count; ++i) {
        pCopy->order[i] = i;
        if (!pApp->panels[i]) continue;
        pCopy->records[i].cb = WTD_RECORD_SIZE;
        WinSendMsg(pApp->panels[i], WTDM_QUERYRECORD, MPFROMP(&pCopy->records[i]), MPVOID);
    }
}

// TRUE when the order names every clock exactly once.
bool IsWholeOrder(const USHORT* order, USHORT count)
{
    bool seen[MAX_CLOCKS] = {};
    for (USHORT i = 0; i < count; ++i) {
        if (order[i] >= count || seen[order[i]]) return false;
        seen[order[i]] = true;
    }
    return true;
}

// Only the handle table changes: each panel keeps its settings, appearance
// and window id. The first clock's bottom line moves with the first place.
void ApplyClockOrder(AppData* pApp, const SettingsCopy* pCopy)
{
    HWND reordered[MAX_CLOCKS] = {};
    bool fMoved = false;
    for (USHORT i = 0; i < pApp->count; ++i) {
        reordered[i] = pApp->panels[pCopy->order[i]];
        fMoved = fMoved || pCopy->order[i] != i;
    }
    if (!fMoved || !IsWholeOrder(pCopy->order, pApp->count)) return;
    std::memcpy(pApp->panels, reordered, sizeof(HWND) * pApp->count);
    SetClockLines(pApp);
}

void ApplySettings(HWND hwndClient, AppData* pApp, const SettingsCopy* pCopy)
{
    const bool fShow = pCopy->flags & PREF_TITLEBAR;
    if (fShow != bool(pApp->flags & PREF_TITLEBAR))
        SetTitleBarVisible(pApp, WinQueryWindow(hwndClient, QW_PARENT), fShow);
    ApplyClockOrder(pApp, pCopy);
    pApp->flags = pCopy->flags;
    if (pApp->fDayMark != pCopy->fDayMark) {
        pApp->fDayMark = pCopy->fDayMark;
        SetClocksHome(pApp);
    }
    pApp->descWidth = pCopy->descWidth;
    pApp->perColumn = pCopy->perColumn;
    pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
    pApp->compactThreshold = pCopy->compactThreshold;
    for (USHORT i = 0; i < pApp->count; ++i)
        WinSendMsg(pApp->panels[i], WTDM_SETDESCWIDTH, MPFROMLONG(pApp->descWidth), MPVOID);
    LayoutPanels(hwndClient);
}

}  // namespace

void FormatClockLine(const WTDPANELDATA* pRecord, UconvObject uconv, PSZ pszLine, ULONG cbLine)
{
    CHAR szDesc[CB_CLOCKLINE];
    ConvertDescription(pRecord, uconv, szDesc, sizeof szDesc);
    ClockLine line(pszLine, cbLine);
    line.append(szDesc);
    line.append(" (");
    // A rule's first comma ends its standard and daylight names; the dates
    // after it would crowd out the description.
    CHAR szTZ[sizeof pRecord->szTZ];
    std::memcpy(szTZ, pRecord->szTZ, sizeof szTZ - 1);
    szTZ[sizeof szTZ - 1] = '\0';
    const char* pszComma = std::strchr(szTZ, ',');
    line.append(szTZ, pszComma ? size_t(pszComma - szTZ) : sizeof szTZ);
    if (pszComma) line.append("...");
    line.append(")");
}

MRESULT EXPENTRY CommonPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return OnCommonPageInit(hwnd, mp1, mp2);
    case WM_COMMAND: return OnCommonPageCommand(hwnd, mp1, mp2);
    case WM_CONTROL: return OnCommonPageControl(hwnd, mp1, mp2);
    case WM_CHAR: return OnCommonPageChar(hwnd, mp1, mp2);
    case WM_DESTROY: return OnCommonPageDestroy(hwnd, mp1, mp2);
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT EXPENTRY SettingsNotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return OnSettingsNotebookInit(hwnd, mp2);
    case WM_COMMAND: return OnSettingsNotebookCommand(hwnd, mp1, mp2);
    case WM_DESTROY: return DestroyNotebookFrame(hwnd, mp1, mp2);
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

ULONG EditProgramSettings(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return 0;
    SettingsCopy copy{};
    if (UniCreateUconvObject(displayConversion, &copy.uconv) != ULS_SUCCESS) copy.uconv = nullptr;
    CopyFromAppData(pApp, &copy);
    WinDlgBox(HWND_DESKTOP, hwndClient, SettingsNotebookProc, NULLHANDLE, IDD_NOTEBOOK, &copy);
    if (copy.result == 1) ApplySettings(hwndClient, pApp, &copy);
    if (copy.uconv) UniFreeUconvObject(copy.uconv);
    return copy.result == 1 ? 1 : 0;
}
