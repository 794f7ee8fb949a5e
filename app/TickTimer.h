// Timer 2, which drives the clocks. It is armed for the next moment at which
// some clock shows something new, a few milliseconds after that second
// begins: once a second while a clock shows seconds, once a minute while none
// does, earlier for a sunrise or sunset. A change of the system clock or of
// the system's zone ticks at once.
#pragma once

#include "app/AppData.h"

// How long after the second it is due the tick comes. Far below
// TICK_INTERVAL_MS, the longest a clock may be late.
#define TICK_DELAY_MS 5

// The time the tick reads: milliseconds since 1970-01-01 00:00 UTC.
typedef long long (*PFNTICKCLOCK)(void);

// Replaces the time the tick reads (nullptr: WinQueryClockTime again), so
// that tests can move it; returns the previous replacement or nullptr.
PFNTICKCLOCK SetTickClock(PFNTICKCLOCK pfnClock);

// The time the tick reads now, in milliseconds since 1970.
long long QueryTickClock(void);

// Sends the clocks the time when the second changed, tells the client
// (HVM_TICKED) and arms timer 2 for the next change.
void TimerTick(HWND hwndClient);

// The instant the clocks show when the system's clock reads llNow
// (seconds since 1970): llNow + the offset, within what a time value holds.
ULONG ShownInstant(const AppData* pApp, long long llNow);

// Arms timer 2 for the next change and asks to hear of changes of the
// system clock and zone (HVM_TIMECHANGED).
void StartTickTimer(HWND hwndClient);

// Milliseconds from llNowMs until the tick for pApp->nextTick is due; the
// next second when that time has passed. At least 1.
ULONG TickDelay(const AppData* pApp, long long llNowMs);

// A panel's settings changed, and with them perhaps when it changes next:
// the tick comes at the next second and asks again.
void RescheduleTick(HWND hwndClient);

// The system clock was set, the machine woke up or the system's zone
// changed: the program's own zone follows the system's, and the clocks tick
// at once.
void TimeChanged(HWND hwndClient);

// Stops the simulated clock at the instant it shows and brings every clock
// to it, so that the window can be looked at; returns that instant (seconds
// since 1970), or 0 under the system's clock, which cannot be held.
ULONG HoldTicks(HWND hwndClient);

// Lets a held clock run on from the instant it was held at.
void RunTicks(HWND hwndClient);
