#include "app/TickTimer.h"

#include <algorithm>
#include <cstring>

#include "app/ClientMessages.h"
#include "app/ClockCollection.h"
#include "panel/DisplayPanel.h"
#include "record/PanelData.h"
#include "platform/tz/tzzone.h"
#include "platform/win/pmext.h"

namespace {

// The longest wait: a clock without seconds changes once a minute.
constexpr long long kLongestWaitMs = 60 * 1000 + TICK_DELAY_MS;

PFNTICKCLOCK tickClock = nullptr;

long long NowMilliseconds()
{
    return tickClock ? tickClock() : WinQueryClockTime();
}

// The earliest time after ulNow at which a clock shows something new. A
// panel that cannot tell (answers 0) is asked again at the next second.
ULONG NextChange(const AppData* pApp, ULONG ulNow)
{
    ULONG next = ulNow + 60;
    for (USHORT i = 0; i < pApp->count && pApp->panels[i]; ++i) {
        ULONG at = LONGFROMMR(WinSendMsg(pApp->panels[i], WTDM_QUERYNEXTCHANGE, MPFROMLONG(ulNow), MPVOID));
        next = std::min(next, at > ulNow ? at : ulNow + 1);
    }
    return next;
}

void ArmTickTimer(AppData* pApp, HWND hwndClient, long long llNowMs)
{
    if (pApp->fTickTimer)
        WinStartTimer(pApp->hab, hwndClient, TIMER_TICK, WinClockTimeout(TickDelay(pApp, llNowMs)));
}

// A clock that showed the program's own zone goes on showing it after the
// system's zone changed.
void FollowSystemZone(AppData* pApp)
{
    CHAR szZone[sizeof pApp->envTZ];
    if (!TzQueryEnvironmentZone(szZone, sizeof szZone) || std::strcmp(szZone, pApp->envTZ) == 0) return;
    for (USHORT i = 0; i < pApp->count && pApp->panels[i]; ++i) {
        WTDPANELDATA data = {};
        data.cb = WTD_RECORD_SIZE;
        if (WinSendMsg(pApp->panels[i], WTDM_QUERYRECORD, MPFROMP(&data), MPVOID) &&
            std::strcmp(data.szTZ, pApp->envTZ) == 0)
            WinSendMsg(pApp->panels[i], WTDM_SETZONE, MPFROMP(szZone), MPVOID);
    }
    std::memcpy(pApp->envTZ, szZone, sizeof szZone);
    SetClocksHome(pApp);
}

}  // namespace

long long QueryTickClock(void)
{
    return NowMilliseconds();
}

PFNTICKCLOCK SetTickClock(PFNTICKCLOCK pfnClock)
{
    PFNTICKCLOCK previous = tickClock;
    tickClock = pfnClock;
    return previous;
}

ULONG TickDelay(const AppData* pApp, long long llNowMs)
{
    const long long now = llNowMs / 1000;
    const long long due = std::max<long long>(pApp->nextTick, now + 1) * 1000 + TICK_DELAY_MS;
    return static_cast<ULONG>(std::clamp(due - llNowMs, 1LL, kLongestWaitMs));
}

ULONG ShownInstant(const AppData* pApp, long long llNow)
{
    const long long shown = llNow + pApp->travelOffset;
    if (!pApp->travelOffset) return static_cast<ULONG>(llNow);
    return static_cast<ULONG>(std::clamp(shown, 1LL, 0xFFFFFFFFLL));
}

void TimerTick(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    const long long ms = NowMilliseconds();
    // The clocks may show another moment; the timer keeps to the real one.
    const ULONG shown = ShownInstant(pApp, ms / 1000);
    // Panels convert their own zones, so the process zone is never touched.
    if (shown != pApp->lastTick) {
        pApp->lastTick = shown;
        ++pApp->tickCount;
        TickClocks(pApp, shown);
        WinSendMsg(hwndClient, HVM_TICKED, MPVOID, MPVOID);
        pApp->nextTick = static_cast<ULONG>(std::max<long long>(0, static_cast<long long>(NextChange(pApp, shown)) - pApp->travelOffset));
    }
    // Also after a tick that came too early: the timer waits for the next one.
    ArmTickTimer(pApp, hwndClient, ms);
}

void StartTickTimer(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    pApp->fTickTimer = TRUE;
    ArmTickTimer(pApp, hwndClient, NowMilliseconds());
    WinPostMsgOnTimeChange(hwndClient, HVM_TIMECHANGED);
}

void RescheduleTick(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    pApp->nextTick = 0;
    ArmTickTimer(pApp, hwndClient, NowMilliseconds());
}

void TimeChanged(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    FollowSystemZone(pApp);
    // A zone takes effect at a panel's next new second.
    pApp->nextTick = 0;
    TimerTick(hwndClient);
}

ULONG HoldTicks(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp || !WinHoldClock(TRUE)) return 0;
    TimerTick(hwndClient);
    return pApp->lastTick;
}

void RunTicks(HWND hwndClient)
{
    if (WinHoldClock(FALSE)) RescheduleTick(hwndClient);
}
