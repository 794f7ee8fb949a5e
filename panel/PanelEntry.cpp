#include "panel/PanelEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/Calendar.h"
#include "record/PanelZone.h"
#include "timefmt/TimeEntry.h"

namespace {

constexpr LONG kEntryHeight = 24;
constexpr LONG kEntryWidth = 110;
constexpr USHORT kEntryLimit = 32;

// The shown time as the entry first holds it: hours and minutes, which
// every locale reads back.
void ShownHourMinute(const WTDPANELINST* pInst, CHAR* psz, size_t cb)
{
    struct tm local;
    if (pInst->dLastTime > 0 && PanelLocalTime(pInst, pInst->dLastTime, &local))
        std::snprintf(psz, cb, "%02d:%02d", local.tm_hour, local.tm_min);
    else
        psz[0] = '\0';
}

RECTL EntryRect(const WTDPANELINST* pInst)
{
    const RECTL& t = pInst->rclTime;
    const LONG cx = std::min(kEntryWidth, t.xRight - t.xLeft);
    const LONG cy = std::min(kEntryHeight, t.yTop - t.yBottom);
    const LONG x = t.xLeft + (t.xRight - t.xLeft - cx) / 2;
    const LONG y = t.yBottom + (t.yTop - t.yBottom - cy) / 2;
    return {x, y, x + cx, y + cy};
}

void SelectAll(HWND hwndEntry)
{
    WinSendMsg(hwndEntry, EM_SETSEL, MPFROM2SHORT(0, kEntryLimit), MPVOID);
}

ULONG MatchCode(WallTimeMatch match)
{
    switch (match) {
    case WallTimeMatch::Skipped: return WTDT_SKIPPED;
    case WallTimeMatch::Repeated: return WTDT_REPEATED;
    default: return WTDT_EXACT;
    }
}

// The instant at which the clock, on the day it shows, shows the time.
BOOL InstantOnShownDay(const WTDPANELINST* pInst, const TIMEOFDAY& time, WTDTRAVELTO* pTravel)
{
    struct tm local;
    if (pInst->dLastTime <= 0 || !PanelLocalTime(pInst, pInst->dLastTime, &local)) return FALSE;
    const int64_t wall = DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) * 86400 +
                         time.hour * 3600 + time.minute * 60 + time.second;
    int64_t t = 0;
    const WallTimeMatch match = PanelInstantOfWallTime(pInst, wall, &t);
    if (match == WallTimeMatch::None) return FALSE;
    pTravel->llInstant = t;
    pTravel->ulMatch = MatchCode(match);
    return TRUE;
}

}  // namespace

void OpenTimeEntry(HWND hwndPanel, WTDPANELINST* pInst)
{
    if (pInst->hwndEntry) return;
    CHAR szTime[16];
    ShownHourMinute(pInst, szTime, sizeof szTime);
    const RECTL rcl = EntryRect(pInst);
    ENTRYFDATA efd = {sizeof efd, kEntryLimit, 0, 0};
    pInst->hwndEntry = WinCreateWindow(hwndPanel, WC_ENTRYFIELD, szTime, WS_VISIBLE | ES_CENTER | ES_AUTOSCROLL | ES_MARGIN,
                                       rcl.xLeft, rcl.yBottom, rcl.xRight - rcl.xLeft, rcl.yTop - rcl.yBottom,
                                       hwndPanel, HWND_TOP, WTD_ENTRY_ID, &efd, nullptr);
    if (!pInst->hwndEntry) return;
    WinSetFocus(HWND_DESKTOP, pInst->hwndEntry);
    SelectAll(pInst->hwndEntry);
}

void CloseTimeEntry(HWND hwndPanel, WTDPANELINST* pInst)
{
    HWND hwndEntry = pInst->hwndEntry;
    if (!hwndEntry) return;
    pInst->hwndEntry = NULLHANDLE;
    // The keys go on to the clocks, as before the entry opened.
    WinSetFocus(HWND_DESKTOP, hwndPanel);
    WinDestroyWindow(hwndEntry);
}

BOOL AcceptTimeEntry(HWND hwndPanel, WTDPANELINST* pInst)
{
    if (!pInst->hwndEntry) return FALSE;
    WTDTRAVELTO travel = {};
    travel.hwndPanel = hwndPanel;
    WinQueryWindowText(pInst->hwndEntry, sizeof travel.szTyped, travel.szTyped);
    TIMEOFDAY time;
    if (!ParsePanelTimeOfDay(pInst, travel.szTyped, &time) || !InstantOnShownDay(pInst, time, &travel)) {
        SelectAll(pInst->hwndEntry);
        return FALSE;
    }
    // The entry steps aside while the owner moves the clocks, which may tell
    // of the instant in a box; it comes back when they cannot show that one.
    const HWND hwndEntry = pInst->hwndEntry;
    WinShowWindow(hwndEntry, FALSE);
    WinSetFocus(HWND_DESKTOP, hwndPanel);
    if (WinSendMsg(WinQueryWindow(hwndPanel, QW_OWNER), WM_CONTROL,
                   MPFROM2SHORT(WinQueryWindowUShort(hwndPanel, QWS_ID), WTDN_TRAVELTO), MPFROMP(&travel))) {
        CloseTimeEntry(hwndPanel, pInst);
        return TRUE;
    }
    if (pInst->hwndEntry != hwndEntry) return FALSE;  // closed meanwhile
    WinSetToolTip(hwndEntry, travel.szRefused);
    WinShowWindow(hwndEntry, TRUE);
    WinSetFocus(HWND_DESKTOP, hwndEntry);
    SelectAll(hwndEntry);
    return FALSE;
}
