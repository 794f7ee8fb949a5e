// The clocks of the window: creation at start, columns, add, delete and the
// timer tick.
#pragma once

#include "app/AppData.h"

#define PANEL_ID_BASE 5000
#define DEFAULT_WINDOW_CX 250
#define DEFAULT_WINDOW_CY 175

// Creates the clocks, starts the timer and shows the frame; 0 when the user
// chose to exit instead (WM_QUIT is then posted and nothing is shown).
ULONG CreateClockPanels(HWND hwndFrame, HWND hwndClient);
void LayoutPanels(HWND hwndClient);
ULONG AddClock(HWND hwndClient);
void DeleteClock(HWND hwndClient, AppData* pApp, USHORT usIndex);
// Sends the clocks the time when the second changed and arms timer 2 for
// the next change (app/TickTimer.cpp).
void TimerTick(HWND hwndClient);

// Reads the preferences and the clocks from pApp->hini and creates the
// clocks, or the two default clocks when none are saved. When clock 0's
// record cannot be read, fAskReset asks the user (owner hwndFrame) whether
// to reset or to exit: FALSE when the user chose to exit, before any clock
// exists. Without fAskReset the clocks are reset as if the user chose OK.
BOOL CreateClocks(AppData* pApp, HWND hwndClient, HWND hwndFrame, BOOL fAskReset);

// The two clocks of a window without saved clocks: UTC and the local zone.
void CreateDefaultClocks(AppData* pApp, HWND hwndClient);

// Sends every clock the time, in clock order.
void TickClocks(const AppData* pApp, ULONG ulTime);

// count ÷ perColumn rounded up; 1 when either is 0.
USHORT ColumnCount(USHORT usCount, USHORT usPerColumn);

// The frame's place at start (in pswp: x, y, cx, cy): the saved one fitted
// to the screens' work areas when there is one; else 250 × 175 in the centre
// of the primary screen.
void StartPosition(HINI hini, PSWP pswp);

// Fits a window's place (x, y, cx, cy) to the screens' work areas, the
// primary first: a size larger than the work area of the screen that shows
// most of the window is cut to it, and the window is moved into it; a window
// that no screen shows is centred on the primary one, cut to it likewise.
// Without areas nothing changes.
void FitToScreens(PSWP pswp, const RECTL* prclAreas, ULONG cAreas);
