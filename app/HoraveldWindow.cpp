#include "app/HoraveldWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AboutBox.h"
#include "app/AtHand.h"
#include "app/MessageHelpers.h"
#include "app/ClockCollection.h"
#include "app/CopyTimes.h"
#include "app/PrintClocks.h"
#include "app/SettingsProfile.h"
#include "app/TickTimer.h"
#include "app/TimeTravel.h"
#include "app/WindowPlacement.h"
#include "dialogs/ClockProperties.h"
#include "dialogs/ProgramSettings.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

BOOL ConfirmDelete(HWND hwnd, const AppData* pApp)
{
    CHAR szFormat[CCH_STRING], szText[300], szTitle[CCH_STRING];
    LoadStringOr(pApp->hab, IDS_CONFIRM_DELETE, "Delete clock %u?", szFormat, sizeof szFormat);
    // The index counts from 0 and the question from 1, so selected 2 asks "Delete clock 3?". A
    // text from the resources must keep exactly one conversion, for an unsigned int.
    std::snprintf(szText, sizeof szText, szFormat, pApp->selected + 1u);
    LoadStringOr(pApp->hab, IDS_CONFIRM_TITLE, "Please Confirm", szTitle, sizeof szTitle);
    return WinMessageBox(HWND_DESKTOP, hwnd, szText, szTitle, 0, MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE) == MBID_YES;
}

void DeleteSelectedClock(HWND hwnd, AppData* pApp)
{
    // The tray's menu may open while the question is asked and take the selection.
    const USHORT usIndex = pApp->selected;
    if (usIndex >= pApp->count) return;
    if (!ConfirmDelete(hwnd, pApp)) return;
    DeleteClock(hwnd, pApp, usIndex);
    LayoutPanels(hwnd);
    // Another clock may now stand at the top left.
    ShowTravelState(hwnd);
    SaveChangedSettings(hwnd);
}

void AddAndSaveClock(HWND hwnd, AppData* pApp)
{
    if (pApp->count >= MAX_CLOCKS) return;
    // The count tells whether AddClock left a new clock: from 3 to 4 it did, while 3 again means
    // there is nothing to save.
    const USHORT usBefore = pApp->count;
    AddClock(hwnd);
    LayoutPanels(hwnd);
    // Only a clock the user kept changes the settings.
    if (pApp->count > usBefore) {
        ShowTravelState(hwnd);
        SaveChangedSettings(hwnd);
    }
}

// The commands that open a dialog or a box. While one is open, none of
// them may open another: it would work on what the first one holds.
constexpr USHORT dialogCommands[] = {IDM_PROGRAMSETTINGS, IDM_CLOCKPROPERTIES, IDM_ADDCLOCK, IDM_DELETECLOCK,
                                     IDM_PRODUCTINFO};

bool OpensADialog(USHORT idCommand)
{
    for (USHORT id : dialogCommands)
        if (id == idCommand) return true;
    return false;
}

MRESULT OnCommand(HWND hwnd, MPARAM mp1)
{
    AppData* pApp = QueryAppData(hwnd);
    if (!pApp) return 0;
    if (OpensADialog(SHORT1FROMMP(mp1)) && WinQueryModalCount()) return 0;
    switch (SHORT1FROMMP(mp1)) {
    case IDM_PROGRAMSETTINGS:
        if (EditProgramSettings(hwnd)) {
            // With the title bar gone or back, the offset moves to the clocks or from them.
            ShowTravelState(hwnd);
            SaveChangedSettings(hwnd);
        }
        break;
    case IDM_RETURNTONOW:
        ReturnToNow(hwnd);
        break;
    case IDM_CLOCKPROPERTIES:
        if (pApp->selected < pApp->count && EditClockProperties(hwnd, pApp->selected)) SaveChangedSettings(hwnd);
        break;
    case IDM_ADDCLOCK:
        AddAndSaveClock(hwnd, pApp);
        break;
    case IDM_DELETECLOCK:
        DeleteSelectedClock(hwnd, pApp);
        break;
    case IDM_COPYTIMES:
        if (!CopyTimes(pApp)) ShowErrorMessage(hwnd, IDS_ERROR_CLIPBOARD);
        break;
    case IDM_EXIT:
        WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
        break;
    case IDM_ALWAYSONTOP:
    case IDM_ALLDESKTOPS:
    case IDM_TRAYICON:
        ToggleAtHand(hwnd, SHORT1FROMMP(mp1));
        break;
    case IDM_PRODUCTINFO:
        WinDlgBox(HWND_DESKTOP, hwnd, ProductInfoDlgProc, NULLHANDLE, IDD_PRODUCTINFO, nullptr);
        break;
    }
    return 0;
}

// The menu asked for from the keyboard acts on the clock with the focus.
MRESULT OnContextMenu(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    AppData* pApp = QueryAppData(hwnd);
    if (pApp) {
        POINTL ptl = {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
        const USHORT usFocused = FocusedClock(pApp);
        const BOOL fFromKeys = !SHORT1FROMMP(mp2);
        pApp->selected = fFromKeys && usFocused != NO_CLOCK ? usFocused : ClockAtPoint(pApp, ptl.x, ptl.y);
        UpdateMenuItems(pApp);
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &ptl, 1);
        WinPopupMenu(HWND_DESKTOP, hwnd, pApp->popupMenu, ptl.x, ptl.y, 0,
                     PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
    }
    return WinDefWindowProc(hwnd, WM_CONTEXTMENU, mp1, mp2);
}

MRESULT OnBeginDrag(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    WinSetFocus(HWND_DESKTOP, hwnd);
    // The frame does the tracking, so dragging the client moves the whole window, even while
    // SetTitleBarVisible has the title bar hidden.
    WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID);
    return WinDefWindowProc(hwnd, WM_BEGINDRAG, mp1, mp2);
}

MRESULT OnMenuEnd(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const AppData* pApp = QueryAppData(hwnd);
    // The panel the menu was opened on hears that it ended; with no clock selected there is no
    // panel to tell.
    if (pApp && pApp->selected < pApp->count) WinPostMsg(pApp->panels[pApp->selected], WM_MENUEND, mp1, mp2);
    return WinDefWindowProc(hwnd, WM_MENUEND, mp1, mp2);
}

MRESULT OnTimer(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) == TIMER_TICK) TimerTick(hwnd);
    return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
}

MRESULT OnTicked(HWND hwnd)
{
    if (const AppData* pApp = QueryAppData(hwnd)) UpdateTrayToolTip(pApp);
    return 0;
}

// The typed time may be one that the clock skips or shows twice that day;
// the user is told which instant the clocks show.
void TellTravelMatch(HWND hwnd, const AppData* pApp, const WTDTRAVELTO* pTravel)
{
    if (pTravel->ulMatch == WTDT_EXACT) return;
    PANELTEXTS texts{};
    if (!QueryPanelTexts(pTravel->hwndPanel, &texts)) return;
    // Any match that is neither exact nor skipped is told as a repeated time.
    const BOOL fSkipped = pTravel->ulMatch == WTDT_SKIPPED;
    CHAR szFormat[CCH_STRING], szTitle[CCH_STRING], szText[CCH_STRING * 3];
    LoadStringOr(pApp->hab, fSkipped ? IDS_TRAVEL_SKIPPED : IDS_TRAVEL_REPEATED,
                 fSkipped ? "%s does not occur on this day in %s: the clocks are turned forward then. The clocks "
                            "show the first time after it, %s."
                          : "%s occurs twice on this day in %s: the clocks are turned back then. The clocks show the "
                            "first of the two.",
                 szFormat, sizeof szFormat);
    // Both texts get the same three arguments in this order: typed time, description, shown time.
    // The repeated form uses only the first two, and printf ignores the extra one.
    std::snprintf(szText, sizeof szText, szFormat, pTravel->szTyped, texts.pszDesc, texts.pszTime);
    LoadStringOr(pApp->hab, IDS_TRAVEL_NOTE_TITLE, "Another moment", szTitle, sizeof szTitle);
    WinMessageBox(HWND_DESKTOP, hwnd, szText, szTitle, 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}

// The panel's entry stays open, telling why, for a time the clocks cannot show.
MRESULT OnTravelTo(HWND hwnd, WTDTRAVELTO* pTravel)
{
    const AppData* pApp = QueryAppData(hwnd);
    if (!pApp || !pTravel) return MRFROMLONG(FALSE);
    if (!TravelTo(hwnd, pTravel->llInstant)) {
        FormatTravelRefusal(pApp->hab, pTravel->szTyped, pTravel->szRefused, sizeof pTravel->szRefused);
        return MRFROMLONG(FALSE);
    }
    TellTravelMatch(hwnd, pApp, pTravel);
    return MRFROMLONG(TRUE);
}

MRESULT OnControl(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) == ID_TRAYICON) return OnTrayIconNotice(hwnd, mp1, mp2);
    switch (SHORT2FROMMP(mp1)) {
    case WTDN_CHANGED:
        // A panel whose settings changed may change sooner than the timer waits.
        RescheduleTick(hwnd);
        ShareClockSizes(QueryAppData(hwnd));
        break;
    case WTDN_SHAPES:
        ShareClockSizes(QueryAppData(hwnd));
        break;
    case WTDN_TRAVELTO:
        return OnTravelTo(hwnd, static_cast<WTDTRAVELTO*>(PVOIDFROMMP(mp2)));
    }
    return 0;
}

// The wheel over any clock or the background moves the instant the clocks show.
MRESULT OnVScroll(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const LONG step = WheelTravelStep(SHORT2FROMMP(mp2), SHORT2FROMMP(mp1));
    if (!step) return MRFROMLONG(FALSE);
    TravelBy(hwnd, step);
    return MRFROMLONG(TRUE);
}

// Tab and Right go to the next clock in reading order, Shift+Tab and Left
// to the one before; Tab goes round, the arrows stop at the ends. With no
// clock focused, forward starts at the first and back at the last.
BOOL MoveClockFocus(const AppData* pApp, USHORT vk)
{
    const bool fForward = vk == VK_TAB || vk == VK_RIGHT;
    const bool fRound = vk == VK_TAB || vk == VK_BACKTAB;
    USHORT ausOrder[MAX_CLOCKS];
    const int c = ClocksInReadingOrder(pApp, ausOrder);
    if (!c) return FALSE;
    const USHORT usFocused = FocusedClock(pApp);
    int at = -1;
    for (int i = 0; i < c; ++i)
        if (ausOrder[i] == usFocused) at = i;
    int next = at < 0 ? (fForward ? 0 : c - 1) : at + (fForward ? 1 : -1);
    if (next < 0 || next >= c) {
        if (!fRound) return TRUE;
        next = (next + c) % c;
    }
    WinSetFocus(HWND_DESKTOP, pApp->panels[ausOrder[next]]);
    WinSendMsg(pApp->panels[ausOrder[next]], WTDM_SHOWFOCUS, MPVOID, MPVOID);
    return TRUE;
}

bool IsClockFocusKey(USHORT vk)
{
    return vk == VK_TAB || vk == VK_BACKTAB || vk == VK_LEFT || vk == VK_RIGHT;
}

// Up, Down, PageUp and PageDown move the instant; Escape and Home bring it
// back; Tab, Shift+Tab, Left and Right move between the clocks. Other keys,
// and Escape at the present, are left to others.
MRESULT OnChar(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const AppData* pApp = QueryAppData(hwnd);
    const USHORT fs = SHORT1FROMMP(mp1);
    if (!pApp || (fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return MRFROMLONG(FALSE);
    const USHORT vk = SHORT2FROMMP(mp2);
    if (IsClockFocusKey(vk) && !(fs & (KC_CTRL | KC_ALT))) return MRFROMLONG(MoveClockFocus(pApp, vk));
    if (const LONG step = KeyTravelStep(vk, fs)) {
        TravelBy(hwnd, step);
        return MRFROMLONG(TRUE);
    }
    if (!IsReturnKey(vk) || !pApp->travelOffset) return MRFROMLONG(FALSE);
    ReturnToNow(hwnd);
    return MRFROMLONG(TRUE);
}

// Settings that could not be kept end the program with exit code 1, as at a
// signal: the box said so, and so does the exit code to whoever started it.
MRESULT OnClose(HWND hwnd)
{
    BOOL fKept = SaveSettings(hwnd);
    WinPostMsg(hwnd, WM_QUIT, MPFROMLONG(fKept ? EXIT_SUCCESS : EXIT_FAILURE), MPVOID);
    return 0;
}

MRESULT OnSignalClose(HWND hwnd)
{
    BOOL fKept = SaveSettingsUnattended(hwnd);
    WinPostMsg(hwnd, WM_QUIT, MPFROMLONG(fKept ? EXIT_SUCCESS : EXIT_FAILURE), MPVOID);
    return 0;
}

MRESULT OnRaise(HWND hwnd)
{
    // While a box of the start is open there is no window to show yet.
    const AppData* pApp = QueryAppData(hwnd);
    if (!pApp || !pApp->columns) return 0;
    HWND hwndFrame = WinQueryWindow(hwnd, QW_PARENT);
    ULONG fl = SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE;
    SWP swp;
    if (WinQueryWindowPos(hwndFrame, &swp) && (swp.fl & SWP_MINIMIZE)) fl |= SWP_RESTORE;
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, fl);
    return 0;
}

// The background between and beside the panels; each panel paints its own
// one-pixel edge, so the fill stops one pixel inside it.
void PaintClient(HWND hwnd)
{
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (!hps) return;
    const AppData* pApp = QueryAppData(hwnd);
    if (pApp) {
        RECTL rcl;
        WinQueryWindowRect(hwnd, &rcl);
        for (USHORT i = 0; i < pApp->count; ++i) {
            SWP swp;
            if (!WinQueryWindowPos(pApp->panels[i], &swp)) continue;
            // A panel at x 10 with cx 100 is excluded from 11 to 109, which leaves its outermost
            // pixels to the fill.
            RECTL rclPanel = {swp.x + 1, swp.y + 1, swp.x + swp.cx - 1, swp.y + swp.cy - 1};
            GpiExcludeClipRectangle(hps, &rclPanel);
        }
        // One fill covers the whole client; the exclusions above must already be in place, or it
        // would paint over the panels.
        WinFillRect(hps, &rcl, SYSCLR_DIALOGBACKGROUND);
    }
    // Reached without a record too, since a paint that was begun has to be ended.
    WinEndPaint(hps);
}

MRESULT OnHoldClock(HWND hwnd)
{
    const AppData* pApp = QueryAppData(hwnd);
    const ULONG ulAt = HoldTicks(hwnd);
    // An instant of 0 means there is nothing to report.
    if (!pApp || !ulAt) return 0;
    // Painted before the report, so that one who reads it finds the window showing that instant.
    WinUpdateWindow(hwnd);
    PrintClockReport(pApp, ulAt, stdout);
    return 0;
}

// A screen reader finds the window as a list of its clocks, named as its
// title, which tells how far from now the clocks show.
MRESULT OnQueryAccText(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT cchMax = SHORT2FROMMP(mp1);
    auto pszOut = static_cast<PSZ>(PVOIDFROMMP(mp2));
    if (!pszOut || !cchMax) return 0;
    pszOut[0] = '\0';
    if (SHORT1FROMMP(mp1) == ACCT_NAME) WinQueryWindowText(WinQueryWindow(hwnd, QW_PARENT), cchMax, pszOut);
    return MRFROMLONG(static_cast<LONG>(std::strlen(pszOut)));
}

MRESULT OnQueryAccChildren(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const AppData* pApp = QueryAppData(hwnd);
    auto* phwnd = static_cast<HWND*>(PVOIDFROMMP(mp1));
    const LONG cMax = LONGFROMMP(mp2);
    if (!pApp || !phwnd) return 0;
    USHORT ausOrder[MAX_CLOCKS];
    const LONG c = std::min<LONG>(ClocksInReadingOrder(pApp, ausOrder), cMax);
    for (LONG i = 0; i < c; ++i) phwnd[i] = pApp->panels[ausOrder[i]];
    return MRFROMLONG(c);
}

}  // namespace

USHORT FocusedClock(const AppData* pApp)
{
    const HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    for (USHORT i = 0; hwndFocus && i < pApp->count; ++i)
        if (pApp->panels[i] == hwndFocus) return i;
    return NO_CLOCK;
}

USHORT ClockAtPoint(const AppData* pApp, LONG x, LONG y)
{
    POINTL ptl = {x, y};
    for (USHORT i = 0; i < pApp->count; ++i) {
        SWP swp;
        if (!pApp->panels[i] || !WinQueryWindowPos(pApp->panels[i], &swp)) continue;
        // Takes in the panel's edge, unlike the rectangle in PaintClient: x 10 with cx 100 gives
        // 10 to 110. If panels overlapped, the lowest index would win.
        RECTL rcl = {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
        if (WinPtInRect(pApp->hab, &rcl, &ptl)) return i;
    }
    return NO_CLOCK;
}

void UpdateMenuItems(const AppData* pApp)
{
    // A window manager or a tray may have come or gone since.
    UpdateAtHandItems(pApp);
    const bool fModal = WinQueryModalCount() != 0;
    for (USHORT id : dialogCommands) WinEnableMenuItem(pApp->popupMenu, id, !fModal);
    // A full window cannot take another clock.
    if (pApp->count >= MAX_CLOCKS) WinEnableMenuItem(pApp->popupMenu, IDM_ADDCLOCK, FALSE);
}

void SetTitleBarVisible(AppData* pApp, HWND hwndFrame, BOOL fShow)
{
    // Hidden controls are parked under HWND_OBJECT rather than destroyed. The handles kept in
    // AppData are what brings them back, as the frame no longer has them as children.
    HWND hwndParent = fShow ? hwndFrame : HWND_OBJECT;
    WinSetParent(pApp->titleBar, hwndParent, FALSE);
    WinSetParent(pApp->sysMenu, hwndParent, FALSE);
    WinSetParent(pApp->minMax, hwndParent, FALSE);
    if (fShow) WinSendMsg(pApp->titleBar, TBM_SETHILITE, MPFROMSHORT(TRUE), MPVOID);
    // Sent once all three controls have moved, so the frame arranges itself a single time; the
    // FALSE passed to WinSetParent holds back redrawing until then.
    WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON), MPVOID);
}

ULONG CreateClockPanels(HWND hwndFrame, HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!CreateClocks(pApp, hwndClient, hwndFrame, TRUE)) {
        ForgetSettingsProfile(pApp);
        WinPostMsg(hwndFrame, WM_QUIT, MPVOID, MPVOID);
        return 0;
    }
    pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
    SetTitleBarVisible(pApp, hwndFrame, (pApp->flags & PREF_TITLEBAR) != 0);
    ApplyAtHand(hwndClient);
    WinSendMsg(hwndFrame, WM_SETICON, MPFROMLONG(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, IDP_ICON)), MPVOID);
    TimerTick(hwndClient);
    StartTickTimer(hwndClient);
    SWP swp{};
    StartPosition(pApp->hini, &swp);
    WinSetWindowPos(hwndFrame, HWND_TOP, swp.x, swp.y, swp.cx, swp.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    return 1;
}

MRESULT EXPENTRY HoraveldWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_SIZE:
        LayoutPanels(hwnd);
        break;
    case WM_COMMAND:
        return OnCommand(hwnd, mp1);
    case WM_PAINT:
        PaintClient(hwnd);
        break;
    case WM_TIMER:
        return OnTimer(hwnd, mp1, mp2);
    case WM_CONTROL:
        return OnControl(hwnd, mp1, mp2);
    case WM_VSCROLL:
        return OnVScroll(hwnd, mp1, mp2);
    case WM_CHAR:
        return OnChar(hwnd, mp1, mp2);
    case WM_BUTTON3CLICK:
        ReturnToNow(hwnd);
        return MRFROMLONG(TRUE);
    case HVM_TIMECHANGED:
        TimeChanged(hwnd);
        return 0;
    case HVM_TICKED:
        return OnTicked(hwnd);
    case HVM_HOLDCLOCK:
        return OnHoldClock(hwnd);
    case HVM_RUNCLOCK:
        RunTicks(hwnd);
        return 0;
    case WM_CLOSE:
        return OnClose(hwnd);
    case WM_MENUEND:
        return OnMenuEnd(hwnd, mp1, mp2);
    case WM_SAVEAPPLICATION:
        // The session is ending: nobody may be there to answer a box.
        SaveSettingsUnattended(hwnd);
        break;
    case HVM_SIGNALCLOSE:
        return OnSignalClose(hwnd);
    case HVM_RAISE:
        return OnRaise(hwnd);
    case WM_BEGINDRAG:
        return OnBeginDrag(hwnd, mp1, mp2);
    case WM_CONTEXTMENU:
        return OnContextMenu(hwnd, mp1, mp2);
    case WM_QUERYACCROLE:
        return MRFROMLONG(ACCROLE_LIST);
    case WM_QUERYACCTEXT:
        return OnQueryAccText(hwnd, mp1, mp2);
    case WM_QUERYACCCHILDREN:
        return OnQueryAccChildren(hwnd, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
