#include "app/ClockCollection.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "app/Appearance.h"
#include "app/MessageHelpers.h"
#include "app/SettingsProfile.h"
#include "dialogs/ClockProperties.h"
#include "panel/DisplayPanel.h"
#include "record/PanelData.h"
#include "resources/Resources.h"

namespace {

const char16_t displayConversion[] = u"@map=display,path=no";
const char16_t localFallback[] = u"(Current Location)";

// The conversion object of one operation, freed at its end.
class DisplayConversion {
public:
    DisplayConversion()
    {
        if (UniCreateUconvObject(displayConversion, &uconv_) != ULS_SUCCESS) uconv_ = nullptr;
    }
    ~DisplayConversion()
    {
        if (uconv_) UniFreeUconvObject(uconv_);
    }
    DisplayConversion(const DisplayConversion&) = delete;
    DisplayConversion& operator=(const DisplayConversion&) = delete;
    UconvObject get() const { return uconv_; }

private:
    UconvObject uconv_ = nullptr;
};

// A description from the string table in UCS-2, or the built-in text when the
// string or its conversion fails.
void LoadDescription(HAB hab, UconvObject uconv, ULONG idString, const char16_t* pszFallback, UniChar* puni,
                     int cuni)
{
    CHAR sz[CCH_STRING];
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

// The line bits a clock gets from its place: the bottom line for the first.
ULONG LinesFor(USHORT index)
{
    return index ? WTDF_LINES & ~WTDF_LINEBOTTOM : WTDF_LINES;
}

// Gives a new panel its zone, description, locale and flags, and the shell's
// default appearance.
void SetUpClock(HWND hwndPanel, PCSZ pszTZ, const UniChar* puniDesc, PCSZ pszLocale, ULONG flFlags)
{
    WinSendMsg(hwndPanel, WTDM_SETZONE, MPFROMP(pszTZ), MPFROMP(puniDesc));
    WinSendMsg(hwndPanel, WTDM_SETLOCALE, MPFROMP(pszLocale), MPVOID);
    WinSendMsg(hwndPanel, WTDM_SETFLAGS, MPFROMLONG(flFlags), MPVOID);
    SetDefaultAppearance(hwndPanel);
}

HWND CreateClock(HWND hwndClient, USHORT index, PCSZ pszTZ, const UniChar* puniDesc, PCSZ pszLocale, ULONG flFlags)
{
    HWND hwndPanel = CreatePanel(hwndClient, index, nullptr);
    if (hwndPanel) SetUpClock(hwndPanel, pszTZ, puniDesc, pszLocale, flFlags);
    return hwndPanel;
}

void UpdateFlags(HWND hwndPanel, ULONG flSet, ULONG flClear)
{
    ULONG fl = LONGFROMMR(WinSendMsg(hwndPanel, WTDM_QUERYFLAGS, MPVOID, MPVOID));
    WinSendMsg(hwndPanel, WTDM_SETFLAGS, MPFROMLONG((fl | flSet) & ~flClear), MPVOID);
}

void CreateDefaultClocksWith(AppData* pApp, HWND hwndClient, UconvObject uconv)
{
    UniChar uniUtc[CCH_STRING], uniLocal[CCH_STRING];
    LoadDescription(pApp->hab, uconv, IDS_UTC_DESCRIPTION, u"UTC", uniUtc, CCH_STRING);
    LoadDescription(pApp->hab, uconv, IDS_LOCAL_DESCRIPTION, localFallback, uniLocal, CCH_STRING);
    pApp->count = 2;
    pApp->panels[0] = CreateClock(hwndClient, 0, "UTC0", uniUtc, "univ", LinesFor(0));
    pApp->panels[1] = CreateClock(hwndClient, 1, pApp->envTZ, uniLocal, pApp->envLang, LinesFor(1));
}

// The record of a clock the profile does not supply: a local clock.
void DefaultRecord(const AppData* pApp, UconvObject uconv, WTDPANELDATA* pData)
{
    UniChar uniDesc[WTD_DESC_MAX + 1];
    LoadDescription(pApp->hab, uconv, IDS_LOCAL_DESCRIPTION, localFallback, uniDesc, WTD_DESC_MAX + 1);
    InitDefaultPanelData(pData, pApp->envTZ, uniDesc);
}

// Clock i from its saved record and, when one was saved, its appearance.
HWND CreateSavedClock(HWND hwndClient, USHORT i, WTDPANELDATA* pData, const WTDLOOK* pLook)
{
    pData->flFlags = (pData->flFlags & ~WTDF_LINES) | LinesFor(i);
    HWND hwndPanel = CreatePanel(hwndClient, i, pData);
    if (hwndPanel && pLook) ApplyLook(hwndPanel, pLook);
    return hwndPanel;
}

}  // namespace

USHORT ColumnCount(USHORT usCount, USHORT usPerColumn)
{
    if (!usCount || !usPerColumn) return 1;
    return static_cast<USHORT>((usCount + usPerColumn - 1) / usPerColumn);
}

USHORT ClocksInReadingOrder(const AppData* pApp, USHORT ausOrder[MAX_CLOCKS])
{
    const USHORT usCount = std::min<USHORT>(pApp->count, MAX_CLOCKS);
    const USHORT usRows = pApp->perColumn ? pApp->perColumn : usCount;
    USHORT c = 0;
    for (USHORT usFirst = 0; usRows && usFirst < usCount; usFirst = static_cast<USHORT>(usFirst + usRows)) {
        const USHORT usEnd = std::min<USHORT>(static_cast<USHORT>(usFirst + usRows), usCount);
        for (USHORT i = usEnd; i-- > usFirst;)
            if (pApp->panels[i]) ausOrder[c++] = i;
    }
    return c;
}

void CreateDefaultClocks(AppData* pApp, HWND hwndClient)
{
    DisplayConversion uconv;
    CreateDefaultClocksWith(pApp, hwndClient, uconv.get());
    SetClocksHome(pApp);
}

BOOL CreateClocks(AppData* pApp, HWND hwndClient, HWND hwndFrame, BOOL fAskReset)
{
    ReadPreferences(pApp);
    ReadClockCount(pApp);
    DisplayConversion uconv;
    if (pApp->count == 0) {
        CreateDefaultClocksWith(pApp, hwndClient, uconv.get());
        SetClocksHome(pApp);
        return TRUE;
    }
    for (USHORT i = 0; i < pApp->count; ++i) {
        WTDPANELDATA data;
        if (!ReadClockRecord(pApp->hini, i, &data)) {
            // Only the first clock tells that the saved format has changed.
            if (i == 0 && fAskReset && !AskResetSettings(pApp->hab, hwndFrame)) return FALSE;
            DefaultRecord(pApp, uconv.get(), &data);
        }
        WTDLOOK look;
        BOOL fLook = ReadClockLook(pApp->hini, i, &look);
        pApp->panels[i] = CreateSavedClock(hwndClient, i, &data, fLook ? &look : nullptr);
    }
    SetClocksHome(pApp);
    return TRUE;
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
    // Bottom up within a column, columns from left to right.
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
    ShareClockSizes(pApp);
}

namespace {

// A sun or moon beside one time and not the next does not make them
// different: a column of times reads as a table only at one size.
bool SameTimeShape(const WTDFITSHAPE& a, const WTDFITSHAPE& b)
{
    return std::strcmp(a.szFace, b.szFace) == 0 && (a.flView & WTDF_COMPACT) == (b.flView & WTDF_COMPACT) &&
           a.cxWidestTime == b.cxWidestTime;
}

bool SameDateShape(const WTDFITSHAPE& a, const WTDFITSHAPE& b)
{
    return SameTimeShape(a, b) && a.flDateStyle == b.flDateStyle &&
           std::equal(a.uniDateFormat, a.uniDateFormat + 64, b.uniDateFormat);
}

LONG AtMost(LONG lLimit, LONG l)
{
    return lLimit > 0 ? std::min(lLimit, l) : l;
}

}  // namespace

void ShareClockSizes(const AppData* pApp)
{
    if (!pApp) return;
    const USHORT usCount = std::min<USHORT>(pApp->count, MAX_CLOCKS);
    const USHORT usRows = pApp->perColumn ? pApp->perColumn : usCount;
    WTDFIT fits[MAX_CLOCKS] = {};
    BOOL afKnown[MAX_CLOCKS] = {};
    for (USHORT i = 0; i < usCount && pApp->panels[i]; ++i)
        afKnown[i] = LONGFROMMR(WinSendMsg(pApp->panels[i], WTDM_QUERYFIT, MPFROMP(&fits[i]), MPVOID)) != 0;
    for (USHORT i = 0; i < usCount && pApp->panels[i]; ++i) {
        if (!afKnown[i]) {
            WinSendMsg(pApp->panels[i], WTDM_SETPEERSIZES, MPVOID, MPVOID);
            continue;
        }
        // The largest sizes at which every panel of the same shapes fits;
        // the description column as narrow as the narrowest of the column.
        WTDPEERSIZES peer = fits[i].sizes;
        for (USHORT j = 0; j < usCount; ++j) {
            if (!afKnown[j] || j == i) continue;
            if (SameTimeShape(fits[i].shape, fits[j].shape)) peer.lTime = AtMost(peer.lTime, fits[j].sizes.lTime);
            if (SameDateShape(fits[i].shape, fits[j].shape)) peer.lDate = AtMost(peer.lDate, fits[j].sizes.lDate);
            if (i / usRows == j / usRows && (fits[j].shape.flView & WTDF_COMPACT))
                peer.cxDesc = std::min(peer.cxDesc, fits[j].sizes.cxDesc);
        }
        WinSendMsg(pApp->panels[i], WTDM_SETPEERSIZES, MPFROMP(&peer), MPVOID);
    }
}

ULONG AddClock(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    USHORT i = pApp->count;
    // A full window has no slot; and one add at a time, as the slot behind
    // the clocks holds the new panel until its notebook closes.
    if (i >= MAX_CLOCKS || pApp->panels[i]) return 0;
    HWND hwndPanel = CreatePanel(hwndClient, i, nullptr);
    if (!hwndPanel) return 0;
    // Beyond count until accepted, so the layout and the tick leave it alone.
    pApp->panels[i] = hwndPanel;
    {
        DisplayConversion uconv;
        UniChar uniDesc[CCH_STRING];
        LoadDescription(pApp->hab, uconv.get(), IDS_LOCAL_DESCRIPTION, localFallback, uniDesc, CCH_STRING);
        SetUpClock(hwndPanel, pApp->envTZ, uniDesc, pApp->envLang, LinesFor(i));
        SetClocksHome(pApp);
    }
    if (EditClockProperties(hwndClient, i)) {
        ++pApp->count;
        pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
        // The others showed this second already; the new clock must not
        // wait for the next to show its time.
        if (pApp->lastTick) WinSendMsg(hwndPanel, WTDM_TICK, MPFROMLONG(pApp->lastTick), MPVOID);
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

void SetClocksHome(const AppData* pApp)
{
    for (USHORT i = 0; i < MAX_CLOCKS && pApp->panels[i]; ++i)
        WinSendMsg(pApp->panels[i], WTDM_SETHOME, MPFROMP(pApp->envTZ), MPFROMLONG(pApp->fDayMark));
}

void TickClocks(const AppData* pApp, ULONG ulTime)
{
    BOOL fNewDate = FALSE;
    for (USHORT i = 0; i < pApp->count && pApp->panels[i]; ++i)
        fNewDate |= LONGFROMMR(WinSendMsg(pApp->panels[i], WTDM_TICK, MPFROMLONG(ulTime), MPVOID)) != 0;
    // Once a day per zone, as a new date may take another size.
    if (fNewDate) ShareClockSizes(pApp);
}

void SetClockLines(const AppData* pApp)
{
    for (USHORT i = 0; i < pApp->count; ++i)
        if (pApp->panels[i]) UpdateFlags(pApp->panels[i], i ? 0 : WTDF_LINES, i ? WTDF_LINEBOTTOM : 0);
}
