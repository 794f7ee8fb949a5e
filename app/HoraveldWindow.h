// The client window of the main frame: the pop-up menu and its commands,
// dragging, the timer, painting, resizing, closing and saving.
#pragma once

#include "app/AppData.h"

#define WC_HORAVELD "HoraveldWindow"

// Closes the window as WM_CLOSE does, for a signal that asks the program to
// end: nobody may be there to answer a box, so a save that fails says so on
// stderr and ends the program with exit code 1 (WM_QUIT's first parameter).
#define HVM_SIGNALCLOSE (WM_USER + 1)

// The system clock or the system's zone changed: the clocks tick at once.
#define HVM_TIMECHANGED (WM_USER + 2)

// Under a simulated clock: HVM_HOLDCLOCK stops the clock and writes what
// the clocks show to standard output (PrintClockReport), so that the window
// can be compared at that instant; HVM_RUNCLOCK lets the clock run on.
#define HVM_HOLDCLOCK (WM_USER + 3)
#define HVM_RUNCLOCK (WM_USER + 4)

// Another start on the same settings file asks for this window: it comes
// to the front, shown and restored.
#define HVM_RAISE (WM_USER + 8)

MRESULT EXPENTRY HoraveldWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Before the pop-up menu opens (over the window or from the tray): greys
// what cannot be done now: Add clock with twelve clocks, and the commands
// that open a dialog while one is open.
void UpdateMenuItems(const AppData* pApp);

// Shows or hides the frame's title bar, system menu and min/max buttons.
void SetTitleBarVisible(AppData* pApp, HWND hwndFrame, BOOL fShow);

// The clock whose panel contains the point (client coordinates), or NO_CLOCK.
USHORT ClockAtPoint(const AppData* pApp, LONG x, LONG y);

// The index of the clock with the keyboard focus, or NO_CLOCK.
USHORT FocusedClock(const AppData* pApp);
