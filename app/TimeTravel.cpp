#include "app/TimeTravel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/ClockCollection.h"
#include "app/MessageHelpers.h"
#include "app/TickTimer.h"
#include "panel/DisplayPanel.h"
#include "record/Calendar.h"
#include "resources/Resources.h"

namespace {

// Time values are unsigned 32-bit seconds, and 0 is no time: the shown
// instant stays a day inside them.
constexpr long long kFirstShown = TRAVEL_DAY;
constexpr long long kLastShown = 0xFFFFFFFFLL - TRAVEL_DAY;

LONG StepOfKeys(USHORT fsKeys)
{
    if (fsKeys & KC_CTRL) return TRAVEL_DAY;
    if (fsKeys & KC_SHIFT) return TRAVEL_HOUR;
    return TRAVEL_QUARTER;
}

long long NowSeconds()
{
    return QueryTickClock() / 1000;
}

// The offset that keeps the shown instant inside the time values; 0, the
// present, is always one.
LONG ClampOffset(long long llOffset, long long llNow)
{
    long long first = 0, last = 0;
    QueryTravelRange(llNow, &first, &last);
    return static_cast<LONG>(std::clamp(llOffset, std::min(first - llNow, 0LL), std::max(last - llNow, 0LL)));
}

// "2106-02-06 06:28"
void FormatUtcMinute(long long llInstant, PSZ psz, size_t cb)
{
    const long long days = FloorDiv(llInstant, TRAVEL_DAY);
    const unsigned minuteOfDay = static_cast<unsigned>((llInstant - days * TRAVEL_DAY) / 60) % 1440;
    const Civil date = CivilFromDays(days);
    std::snprintf(psz, cb, "%04lld-%02d-%02d %02u:%02u", static_cast<long long>(date.year), date.month, date.day,
                  minuteOfDay / 60, minuteOfDay % 60);
}

void SetFrameTitle(HWND hwndClient, const AppData* pApp, PCSZ pszOffset)
{
    CHAR szProgram[CCH_STRING], szFormat[CCH_STRING], szTitle[CCH_STRING * 2];
    LoadStringOr(pApp->hab, IDS_PROGRAMTITLE, "Horaveld", szProgram, sizeof szProgram);
    if (*pszOffset) {
        LoadStringOr(pApp->hab, IDS_TRAVEL_TITLE, "%s  %s", szFormat, sizeof szFormat);
        std::snprintf(szTitle, sizeof szTitle, szFormat, szProgram, pszOffset);
    } else {
        std::snprintf(szTitle, sizeof szTitle, "%s", szProgram);
    }
    WinSetWindowText(WinQueryWindow(hwndClient, QW_PARENT), szTitle);
}

// The clock at the window's top left, the first one read.
USHORT TopLeftClock(const AppData* pApp)
{
    USHORT ausOrder[MAX_CLOCKS];
    return ClocksInReadingOrder(pApp, ausOrder) ? ausOrder[0] : 0;
}

// Every clock shows that it is not at the present; without a title bar the
// one at the top left also tells how far from now, once for the window.
void MarkPanels(const AppData* pApp, PCSZ pszOffset)
{
    UniChar uniMarker[16] = {};
    UconvObject utf8 = nullptr;
    if (*pszOffset && UniCreateUconvObject(u"IBM-1208", &utf8) == ULS_SUCCESS) {
        if (UniStrToUcs(utf8, uniMarker, pszOffset, 16) != ULS_SUCCESS) uniMarker[0] = 0;
        UniFreeUconvObject(utf8);
    }
    const USHORT usMarked = (pApp->flags & PREF_TITLEBAR) ? NO_CLOCK : TopLeftClock(pApp);
    for (USHORT i = 0; i < pApp->count && pApp->panels[i]; ++i)
        WinSendMsg(pApp->panels[i], WTDM_SETTRAVEL, MPFROMLONG(pApp->travelOffset),
                   i == usMarked && uniMarker[0] ? MPFROMP(uniMarker) : MPVOID);
}

BOOL HasReturnItem(const AppData* pApp)
{
    MENUITEM mi{};
    return WinSendMsg(pApp->popupMenu, MM_QUERYITEM, MPFROM2SHORT(IDM_RETURNTONOW, FALSE), MPFROMP(&mi)) != 0;
}

// "Return to now" heads the pop-up menu while the clocks are elsewhere.
void ShowReturnItem(const AppData* pApp, BOOL fShow)
{
    if (!pApp->popupMenu || HasReturnItem(pApp) == fShow) return;
    if (!fShow) {
        WinSendMsg(pApp->popupMenu, MM_DELETEITEM, MPFROM2SHORT(IDM_RETURNTONOW, FALSE), MPVOID);
        return;
    }
    CHAR szText[CCH_STRING];
    LoadStringOr(pApp->hab, IDS_RETURNTONOW, "~Return to now\tEsc", szText, sizeof szText);
    MENUITEM mi = {0, MIS_TEXT, 0, IDM_RETURNTONOW, NULLHANDLE, 0};
    WinSendMsg(pApp->popupMenu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(szText));
}

void SetTravelOffset(HWND hwndClient, LONG lOffset)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    pApp->travelOffset = ClampOffset(lOffset, NowSeconds());
    ShowTravelState(hwndClient);
    // The clocks show the new instant at once, and change next from it.
    RescheduleTick(hwndClient);
    TimerTick(hwndClient);
}

}  // namespace

LONG WheelTravelStep(USHORT usCommand, USHORT fsKeys)
{
    if (usCommand == SB_LINEUP) return StepOfKeys(fsKeys);
    if (usCommand == SB_LINEDOWN) return -StepOfKeys(fsKeys);
    return 0;
}

LONG KeyTravelStep(USHORT vk, USHORT fsKeys)
{
    const LONG page = (fsKeys & KC_CTRL) ? TRAVEL_DAY : TRAVEL_HOUR;
    switch (vk) {
    case VK_UP: return StepOfKeys(fsKeys);
    case VK_DOWN: return -StepOfKeys(fsKeys);
    case VK_PAGEUP: return page;
    case VK_PAGEDOWN: return -page;
    default: return 0;
    }
}

BOOL IsReturnKey(USHORT vk)
{
    return vk == VK_ESC || vk == VK_HOME;
}

void FormatTravelOffset(LONG lOffset, PSZ psz, ULONG cb)
{
    if (!psz || !cb) return;
    // A minus sign, not a hyphen: "−7:31" reads as an offset, "-7:31" as a dash.
    const char* sign = lOffset < 0 ? "\xE2\x88\x92" : "+";
    const long long total = std::llabs(static_cast<long long>(lOffset));
    const long long days = total / TRAVEL_DAY;
    const long long hours = total % TRAVEL_DAY / 3600, minutes = total % 3600 / 60;
    CHAR szDays[24] = "";
    if (days) std::snprintf(szDays, sizeof szDays, "%lldd ", days);
    std::snprintf(psz, cb, "%s%s%lld:%02lld", sign, szDays, hours, minutes);
}

void TravelBy(HWND hwndClient, LONG lSeconds)
{
    const AppData* pApp = QueryAppData(hwndClient);
    if (pApp) SetTravelOffset(hwndClient, ClampOffset(static_cast<long long>(pApp->travelOffset) + lSeconds, NowSeconds()));
}

void QueryTravelRange(long long llNow, long long* pllFirst, long long* pllLast)
{
    *pllFirst = std::max(kFirstShown, llNow - 0x7FFFFFFFLL);
    *pllLast = std::min(kLastShown, llNow + 0x7FFFFFFFLL);
}

void FormatTravelRefusal(HAB hab, PCSZ pszTyped, PSZ psz, ULONG cb)
{
    long long first = 0, last = 0;
    QueryTravelRange(NowSeconds(), &first, &last);
    CHAR szFormat[CCH_STRING], szFirst[40], szLast[40];
    LoadStringOr(hab, IDS_TRAVEL_OUT_OF_RANGE, "The clocks cannot show %s on this day: they show %s to %s UTC.",
                 szFormat, sizeof szFormat);
    FormatUtcMinute(first + 59, szFirst, sizeof szFirst);  // the minutes wholly inside
    FormatUtcMinute(last, szLast, sizeof szLast);
    std::snprintf(psz, cb, szFormat, pszTyped, szFirst, szLast);
}

BOOL TravelTo(HWND hwndClient, long long llInstant)
{
    const long long now = NowSeconds();
    const long long offset = llInstant - now;
    if (ClampOffset(offset, now) != offset) return FALSE;
    SetTravelOffset(hwndClient, static_cast<LONG>(offset));
    return TRUE;
}

void ReturnToNow(HWND hwndClient)
{
    const AppData* pApp = QueryAppData(hwndClient);
    if (pApp && pApp->travelOffset) SetTravelOffset(hwndClient, 0);
}

void ShowTravelState(HWND hwndClient)
{
    const AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    CHAR szOffset[32] = "";
    if (pApp->travelOffset) FormatTravelOffset(pApp->travelOffset, szOffset, sizeof szOffset);
    SetFrameTitle(hwndClient, pApp, szOffset);
    MarkPanels(pApp, szOffset);
    ShowReturnItem(pApp, pApp->travelOffset != 0);
}
