// The clock the program shows. Normally the system's; a simulated clock
// starts at a chosen instant and runs a whole number of times faster, so
// that a benchmark lives through a year in minutes. It runs on the
// monotonic clock, which a change of the system clock does not move.
#include <chrono>
#include <ctime>

#include "platform/win/pmext.h"

namespace {

using Steady = std::chrono::steady_clock;

struct SimulatedClock {
    bool active = false;
    bool held = false;
    long long startMs = 0;  // what it showed at anchor
    ULONG speed = 1;
    Steady::time_point anchor;
};

SimulatedClock& simulated()
{
    static SimulatedClock c;
    return c;
}

long long SystemMilliseconds()
{
    std::timespec ts{};
    if (!std::timespec_get(&ts, TIME_UTC)) return static_cast<long long>(std::time(nullptr)) * 1000;
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

long long SimulatedMilliseconds(const SimulatedClock& c)
{
    if (c.held) return c.startMs;
    // Microseconds keep a speed of a million within 64 bits for years.
    const auto realUs = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - c.anchor).count();
    return c.startMs + realUs * static_cast<long long>(c.speed) / 1000;
}

}  // namespace

long long WinQueryClockTime(void)
{
    const SimulatedClock& c = simulated();
    return c.active ? SimulatedMilliseconds(c) : SystemMilliseconds();
}

BOOL WinSetSimulatedClock(long long llStartMs, ULONG ulSpeed)
{
    if (ulSpeed < 1 || ulSpeed > WIN_CLOCK_MAX_SPEED) return FALSE;
    SimulatedClock& c = simulated();
    c = SimulatedClock{true, false, llStartMs, ulSpeed, Steady::now()};
    return TRUE;
}

void WinUseSystemClock(void)
{
    simulated() = SimulatedClock{};
}

ULONG WinQueryClockSpeed(void)
{
    const SimulatedClock& c = simulated();
    return c.active ? c.speed : 0;
}

ULONG WinClockTimeout(ULONG ulClockMs)
{
    const SimulatedClock& c = simulated();
    if (!c.active || c.held || ulClockMs == 0) return ulClockMs;
    // Rounded up: a timer that came before the instant it waits for would
    // only have to wait again.
    return (ulClockMs + c.speed - 1) / c.speed;
}

BOOL WinHoldClock(BOOL fHold)
{
    SimulatedClock& c = simulated();
    if (!c.active) return FALSE;
    if (fHold && !c.held) {
        c.startMs = SimulatedMilliseconds(c);
        c.held = true;
    } else if (!fHold && c.held) {
        c.anchor = Steady::now();
        c.held = false;
    }
    return TRUE;
}
