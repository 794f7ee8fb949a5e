#include "app/ClockCollection.h"

#include <cstring>
#include <ctime>

#include "app/HoraveldWindow.h"
#include "dialogs/ClockProperties.h"
#include "panel/DisplayPanel.h"
#include "panel/PanelData.h"
#include "resources/Resources.h"

namespace {

const char16_t displayConversion[] = u"@map=display,path=no";

// A description from the string table in UCS-2, or the built-in text when the
// string or its conversion fails.
void LoadDescription(HAB hab, UconvObject uconv, ULONG idString, const char16_t* pszFallback, UniChar* puni,
                     int cuni)
{
    CHAR sz[256];
    if (uconv && WinLoadString(hab, NULLHANDLE, idString, sizeof sz, sz) != 0 &&
        UniStrToUcs(uconv, puni, sz, cuni) == ULS_SUCCESS)
        return;
    UniStrcpy(puni, pszFallback);
}

void SetDefaultAppearance(HWND hwndPanel)
{
    ULONG separator = 0xA0A0A0, border = 0x404040;
    WinSetPresParam(hwndPanel, PP_SEPARATORCOLOR, sizeof separator, &separator);
    WinSetPresParam(hwndPanel, PP_BORDERCOLOR, sizeof border, &border);
    WinSetPresParam(hwndPanel, PP_FONTNAMESIZE, sizeof "9.WarpSans", const_cast<char*>("9.WarpSans"));
}

HWND CreatePanel(HWND hwndClient, USHORT index, const WTDPANELDATA* pData)
{
    return WinCreateWindow(hwndClient, WC_WTDISPLAYPANEL, "", 0, 0, 0, 0, 0, hwndClient, HWND_TOP,
                           PANEL_ID_BASE + index, const_cast<WTDPANELDATA*>(pData), nullptr);
}

// A clock made from a zone, description, locale and flags, with the shell's
// default appearance.
HWND CreateClock(HWND hwndClient, USHORT index, PCSZ pszTZ, const UniChar* puniDesc, PCSZ pszLocale, ULONG flFlags)
{
    HWND hwndPanel = CreatePanel(hwndClient, index, nullptr);
    if (!hwndPanel) return NULLHANDLE;
    WinSendMsg(hwndPanel, WTDM_SETZONE, MPFROMP(pszTZ), MPFROMP(puniDesc));
    WinSendMsg(hwndPanel, WTDM_SETLOCALE, MPFROMP(pszLocale), MPVOID);
    WinSendMsg(hwndPanel, WTDM_SETFLAGS, MPFROMLONG(flFlags), MPVOID);
    SetDefaultAppearance(hwndPanel);
    return hwndPanel;
}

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

void CreateDefaultClocks(AppData* pApp, HWND hwndClient)
{
    UconvObject uconv = nullptr;
    if (UniCreateUconvObject(displayConversion, &uconv) != ULS_SUCCESS) uconv = nullptr;
    UniChar uniUtc[256], uniLocal[256];
    LoadDescription(pApp->hab, uconv, IDS_UTC_DESCRIPTION, u"UTC", uniUtc, 256);
    LoadDescription(pApp->hab, uconv, IDS_LOCAL_DESCRIPTION, u"(Current Location)", uniLocal, 256);
    pApp->count = 2;
    pApp->panels[0] = CreateClock(hwndClient, 0, "UTC0", uniUtc, "univ", WTDF_LINES);
    pApp->panels[1] = CreateClock(hwndClient, 1, pApp->envTZ, uniLocal, pApp->envLang, WTDF_LINES & ~WTDF_LINEBOTTOM);
    if (uconv) UniFreeUconvObject(uconv);
}

ULONG CreateClockPanels(HWND hwndFrame, HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (pApp->count == 0) CreateDefaultClocks(pApp, hwndClient);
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
    UconvObject uconv = nullptr;
    if (UniCreateUconvObject(displayConversion, &uconv) != ULS_SUCCESS) uconv = nullptr;
    UniChar uniDesc[256];
    LoadDescription(pApp->hab, uconv, IDS_LOCAL_DESCRIPTION, u"(Current Location)", uniDesc, 256);
    if (uconv) UniFreeUconvObject(uconv);
    HWND hwndPanel = CreateClock(hwndClient, i, pApp->envTZ, uniDesc, pApp->envLang,
                                 i ? WTDF_LINES & ~WTDF_LINEBOTTOM : WTDF_LINES);
    if (!hwndPanel) return 0;
    pApp->panels[i] = hwndPanel;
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

void TickClocks(const AppData* pApp, ULONG ulTime)
{
    for (USHORT i = 0; i < pApp->count && pApp->panels[i]; ++i)
        WinSendMsg(pApp->panels[i], WTDM_TICK, MPFROMLONG(ulTime), MPVOID);
}

void TimerTick(HWND hwndClient)
{
    // Panels convert their own zones, so the process zone is never touched.
    static time_t lastTick = 0;
    time_t now = std::time(nullptr);
    if (now == lastTick) return;
    lastTick = now;
    TickClocks(QueryAppData(hwndClient), static_cast<ULONG>(now));
}
