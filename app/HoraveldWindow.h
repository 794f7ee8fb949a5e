// The client window of the main frame: the pop-up menu and its commands,
// dragging, the timer, painting, resizing, closing and saving.
#pragma once

#include "app/AppData.h"
#include "app/ClientMessages.h"

#define WC_HORAVELD "HoraveldWindow"

MRESULT EXPENTRY HoraveldWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Creates the clocks, starts the timer and shows the frame; 0 when the user
// chose to exit instead (WM_QUIT is then posted and nothing is shown).
ULONG CreateClockPanels(HWND hwndFrame, HWND hwndClient);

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
