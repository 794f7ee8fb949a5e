// The clocks of the window: creation at start, columns, add, delete and the
// timer tick.
#pragma once

#include "app/AppData.h"

#define PANEL_ID_BASE 5000
#define DEFAULT_WINDOW_CX 250
#define DEFAULT_WINDOW_CY 175

// Creates the clocks, starts the timer and shows the frame; 0 when the user
// chose to exit instead.
ULONG CreateClockPanels(HWND hwndFrame, HWND hwndClient);
void LayoutPanels(HWND hwndClient);
ULONG AddClock(HWND hwndClient);
void DeleteClock(HWND hwndClient, AppData* pApp, USHORT usIndex);
void TimerTick(HWND hwndClient);

// The two clocks of a window without saved clocks: UTC and the local zone.
void CreateDefaultClocks(AppData* pApp, HWND hwndClient);

// Sends every clock the time, in clock order.
void TickClocks(const AppData* pApp, ULONG ulTime);

// count ÷ perColumn rounded up; 1 when either is 0.
USHORT ColumnCount(USHORT usCount, USHORT usPerColumn);
