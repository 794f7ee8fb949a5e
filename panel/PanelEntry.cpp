#include "panel/PanelEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "panel/DisplayPanel.h"
#include "panel/PaintHelpers.h"
#include "platform/win/pmext.h"
#include "record/Calendar.h"
#include "record/PanelZone.h"
#include "timefmt/TimeEntry.h"

namespace {

constexpr USHORT kEntryLimit = 32;
constexpr LONG kFramePixels = 3;   // what the entry's sunken frame adds on each side
constexpr LONG kInnerMargin = 1;   // the field's own room above and below its line
constexpr LONG kMarkBackground = 0xC62828;  // a refused time: white on red, on light and dark clocks
constexpr LONG kMarkForeground = 0xFFFFFF;

// The shown time as the entry first holds it: hours and minutes in the
// clock's 12- or 24-hour form, which the entry reads back.
void ShownHourMinute(const WTDPANELINST* pInst, CHAR* psz, size_t cb)
{
    struct tm local;
    psz[0] = '\0';
    if (pInst->dLastTime > 0 && PanelLocalTime(pInst, pInst->dLastTime, &local))
        FormatPanelTimeOfDay(pInst, local.tm_hour, local.tm_min, psz, cb);
}

// The time as the last paint drew it: its character box and its extent;
// where it was not drawn, a size its area holds.
struct SHOWNTIME {
    LONG lSize;
    LONG xLeft, xRight;
};

SHOWNTIME ShownTime(const WTDPANELINST* pInst)
{
    const RECTL& t = pInst->rclTime;
    const WTDTIMEMARKS& m = pInst->timeMarks;
    if (m.fValid && m.cUnits > 0) return {m.lSize, m.xLeft, m.xLeft + m.ax[m.cUnits]};
    return {std::max(LONG(PANEL_MIN_TEXT_SIZE), (t.yTop - t.yBottom) * 2 / 3), t.xLeft, t.xRight};
}

// The entry's font and rectangle: the clock's face at the time's size, the
// field as high as a line of it and as wide as the time or the text it
// holds, centred on the time and kept inside the time's area; framed where
// the area has room for the frame too.
struct ENTRYPLACE {
    CHAR szFont[16 + FACESIZE];  // PP_FONTNAMESIZE: points, ".", face
    RECTL rcl;
    BOOL fFrame;
};

BOOL PlaceEntry(HWND hwndPanel, const WTDPANELINST* pInst, PCSZ pszText, ENTRYPLACE* pPlace)
{
    const SHOWNTIME time = ShownTime(pInst);
    const HPS hps = WinGetPS(hwndPanel);
    PANELFONT font;
    if (!hps) return FALSE;
    if (!CreatePanelFont(hwndPanel, hps, time.lSize, &font)) {
        WinReleasePS(hps);
        return FALSE;
    }
    SetCharBoxSize(hps, time.lSize);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    UniChar uniText[kEntryLimit + 1] = {};
    if (UniStrToUcs(pInst->uconv, uniText, pszText, kEntryLimit + 1) != ULS_SUCCESS) uniText[0] = 0;
    const LONG cxText = QueryPanelTextWidth(hps, &font, {uniText, pszText});
    ReleasePanelFonts(hps);
    WinReleasePS(hps);

    // PP_FONTNAMESIZE takes whole points; the device's resolution turns the
    // time's pixels into them.
    const LONG lDpi = fm.sYDeviceRes > 0 ? fm.sYDeviceRes : 96;
    const LONG lPoints = std::max(LONG(1), (time.lSize * 72 + lDpi / 2) / lDpi);
    std::snprintf(pPlace->szFont, sizeof pPlace->szFont, "%ld.%s", static_cast<long>(lPoints),
                  font.szFace[0] ? font.szFace : PANEL_FALLBACK_FACE);

    const RECTL& t = pInst->rclTime;
    const LONG cyLine = std::max(fm.lMaxBaselineExt, time.lSize) + 2 * kInnerMargin;
    pPlace->fFrame = cyLine + 2 * kFramePixels <= t.yTop - t.yBottom;
    const LONG cxRoom = t.xRight - t.xLeft - (pPlace->fFrame ? 2 * kFramePixels : 0);
    const LONG cx = std::min(cxRoom, std::max(time.xRight - time.xLeft, cxText) + time.lSize);
    const LONG xMiddle = std::clamp((time.xLeft + time.xRight) / 2, t.xLeft + cx / 2, t.xRight - (cx - cx / 2));
    const LONG yMiddle = (t.yBottom + t.yTop) / 2;
    pPlace->rcl = {xMiddle - cx / 2, yMiddle - cyLine / 2, xMiddle - cx / 2 + cx, yMiddle - cyLine / 2 + cyLine};
    return TRUE;
}

void SelectAll(HWND hwndEntry)
{
    WinSendMsg(hwndEntry, EM_SETSEL, MPFROM2SHORT(0, kEntryLimit), MPVOID);
}

// A refused time stays in the entry, red, with the cursor after it, so that
// the user sees it was refused and can correct it.
void MarkRefused(HWND hwndEntry)
{
    LONG lBack = kMarkBackground, lFore = kMarkForeground;
    WinSetPresParam(hwndEntry, PP_BACKGROUNDCOLOR, sizeof lBack, &lBack);
    WinSetPresParam(hwndEntry, PP_FOREGROUNDCOLOR, sizeof lFore, &lFore);
    const SHORT cch = static_cast<SHORT>(WinQueryWindowTextLength(hwndEntry));
    WinSendMsg(hwndEntry, EM_SETSEL, MPFROM2SHORT(cch, cch), MPVOID);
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
    CHAR szTime[kEntryLimit + 1];
    ShownHourMinute(pInst, szTime, sizeof szTime);
    ENTRYPLACE place;
    if (!PlaceEntry(hwndPanel, pInst, szTime, &place)) return;
    const RECTL& rcl = place.rcl;
    ENTRYFDATA efd = {sizeof efd, kEntryLimit, 0, 0};
    pInst->hwndEntry = WinCreateWindow(hwndPanel, WC_ENTRYFIELD, szTime,
                                       ES_CENTER | ES_AUTOSCROLL | (place.fFrame ? ES_MARGIN : 0), rcl.xLeft,
                                       rcl.yBottom, rcl.xRight - rcl.xLeft, rcl.yTop - rcl.yBottom, hwndPanel,
                                       HWND_TOP, WTD_ENTRY_ID, &efd, nullptr);
    if (!pInst->hwndEntry) return;
    WinSetPresParam(pInst->hwndEntry, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(place.szFont) + 1),
                    place.szFont);
    WinShowWindow(pInst->hwndEntry, TRUE);
    WinSetFocus(HWND_DESKTOP, pInst->hwndEntry);
    SelectAll(pInst->hwndEntry);
}

void ClearTimeEntryMark(WTDPANELINST* pInst)
{
    if (!pInst->hwndEntry) return;
    WinRemovePresParam(pInst->hwndEntry, PP_BACKGROUNDCOLOR);
    WinRemovePresParam(pInst->hwndEntry, PP_FOREGROUNDCOLOR);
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
        MarkRefused(pInst->hwndEntry);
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
    MarkRefused(hwndEntry);
    return FALSE;
}
