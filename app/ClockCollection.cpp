#include "app/ClockCollection.h"

#include <cstring>
#include <ctime>

#include "app/HoraveldWindow.h"
#include "dialogs/ClockProperties.h"
#include "panel/DisplayPanel.h"
#include "panel/PanelData.h"
#include "resources/Resources.h"

namespace {

const UniChar fallbackLocalDescription[] = {'(', 'C', 'u', 'r', 'r', 'e', 'n', 't', ' ', 'L', 'o', 'c',
                                            'a', 't', 'i', 'o', 'n', ')', 0};

void UpdateFlags(HWND hwndPanel, ULONG flSet, ULONG flClear)
{
    ULONG fl = LONGFROMMR(WinSendMsg(hwndPanel, WTDM_QUERYFLAGS, MPVOID, MPVOID));
    WinSendMsg(hwndPanel, WTDM_SETFLAGS, MPFROMLONG((fl | flSet) & ~flClear), MPVOID);
}

void PlaceWindow(HWND hwndFrame)
{
    LONG cx = DEFAULT_WINDOW_CX, cy = DEFAULT_WINDOW_CY;
    LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx) / 2;
    LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy) / 2;
    WinSetWindowPos(hwndFrame, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}

}  // namespace

USHORT ColumnCount(USHORT usCount, USHORT usPerColumn)
{
    if (!usCount || !usPerColumn) return 1;
    return static_cast<USHORT>((usCount + usPerColumn - 1) / usPerColumn);
}

ULONG CreateClockPanels(HWND hwndFrame, HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
    SetTitleBarVisible(pApp, hwndFrame, (pApp->flags & PREF_TITLEBAR) != 0);
    WinSendMsg(hwndFrame, WM_SETICON, MPFROMLONG(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, IDP_ICON)), MPVOID);
    TimerTick(hwndClient);
    WinStartTimer(pApp->hab, hwndClient, TIMER_TICK, TICK_INTERVAL_MS);
    PlaceWindow(hwndFrame);
    return 1;
}

void LayoutPanels(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp || pApp->count == 0) return;
    RECTL rcl;
    WinQueryWindowRect(hwndClient, &rcl);
    LONG cx = rcl.xRight / (pApp->columns ? pApp->columns : 1);
    LONG rows = pApp->perColumn ? pApp->perColumn : pApp->count;
    LONG cy = (rcl.yTop - rcl.yBottom) / rows;
    bool fCompact = cy < static_cast<LONG>(pApp->compactThreshold);
    LONG x = rcl.xLeft, y = rcl.yBottom, k = 0;
    for (USHORT i = 0; i < pApp->count; ++i) {
        ++k;
        if (!pApp->panels[i]) return;
        UpdateFlags(pApp->panels[i], fCompact ? WTDF_COMPACT : 0, fCompact ? 0 : WTDF_COMPACT);
        WinSetWindowPos(pApp->panels[i], NULLHANDLE, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        if (pApp->perColumn && k >= pApp->perColumn) {
            k = 0;
            x += cx;
            y = rcl.yBottom;
        } else {
            y += cy;
        }
    }
}

ULONG AddClock(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    USHORT i = pApp->count;
    HWND hwndPanel = WinCreateWindow(hwndClient, WC_WTDISPLAYPANEL, nullptr, 0, 0, 0, 0, 0, hwndClient, HWND_TOP,
                                     PANEL_ID_BASE + i, nullptr, nullptr);
    if (!hwndPanel) return 0;
    pApp->panels[i] = hwndPanel;
    WinSendMsg(hwndPanel, WTDM_SETZONE, MPFROMP(pApp->envTZ), MPFROMP(fallbackLocalDescription));
    WinSendMsg(hwndPanel, WTDM_SETLOCALE, MPFROMP(pApp->envLang), MPVOID);
    WinSendMsg(hwndPanel, WTDM_SETFLAGS, MPFROMLONG(i ? WTDF_LINES & ~WTDF_LINEBOTTOM : WTDF_LINES), MPVOID);
    if (EditClockProperties(hwndClient, i)) {
        ++pApp->count;
        pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
    } else {
        WinDestroyWindow(hwndPanel);
        pApp->panels[i] = NULLHANDLE;
    }
    return 1;
}

void DeleteClock(HWND, AppData* pApp, USHORT usIndex)
{
    HWND removed = pApp->panels[usIndex];
    HWND kept[MAX_CLOCKS] = {};
    for (USHORT i = 0, k = 0; i < MAX_CLOCKS; ++i)
        if (i != usIndex) kept[k++] = pApp->panels[i];
    std::memcpy(pApp->panels, kept, sizeof kept);
    --pApp->count;
    WinDestroyWindow(removed);
    pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
    if (usIndex == 0 && pApp->count > 0) UpdateFlags(pApp->panels[0], WTDF_LINES, 0);
}

void TimerTick(HWND hwndClient)
{
    // Panels convert their own zones, so the process zone is never touched.
    static time_t lastTick = 0;
    AppData* pApp = QueryAppData(hwndClient);
    time_t now = std::time(nullptr);
    if (now == lastTick) return;
    lastTick = now;
    for (USHORT i = 0; i < pApp->count && pApp->panels[i]; ++i)
        WinSendMsg(pApp->panels[i], WTDM_TICK, MPFROMLONG(static_cast<ULONG>(now)), MPVOID);
}
