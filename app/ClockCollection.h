// The clocks of the window: creation at start, columns, add, delete and the
// timer tick.
#pragma once

#include "app/AppData.h"

#define PANEL_ID_BASE 5000

void LayoutPanels(HWND hwndClient);
// A new clock through its properties notebook, kept on OK. 0 when no panel
// could be made, the window holds 12 clocks or another add is still open.
ULONG AddClock(HWND hwndClient);
void DeleteClock(HWND hwndClient, AppData* pApp, USHORT usIndex);
// Gives the first clock its bottom line and takes it from the others, as
// their places need after the order of the clocks changed.
void SetClockLines(const AppData* pApp);

// Reads the preferences and the clocks from pApp->hini and creates the
// clocks, or the two default clocks when none are saved. When clock 0's
// record cannot be read, fAskReset asks the user (owner hwndFrame) whether
// to reset or to exit: FALSE when the user chose to exit, before any clock
// exists. Without fAskReset the clocks are reset as if the user chose OK.
BOOL CreateClocks(AppData* pApp, HWND hwndClient, HWND hwndFrame, BOOL fAskReset);

// The two clocks of a window without saved clocks: UTC and the local zone.
void CreateDefaultClocks(AppData* pApp, HWND hwndClient);

// Tells every clock, and a clock being added, the program's own zone and
// whether to mark another day than the local one.
void SetClocksHome(const AppData* pApp);

// Tells every clock the largest sizes at which the clocks whose texts have
// the same shapes all fit, and the description column of the narrowest
// compact clock of its column, so that the clocks read as a table.
void ShareClockSizes(const AppData* pApp);

// Sends every clock the time, in clock order.
void TickClocks(const AppData* pApp, ULONG ulTime);

// count ÷ perColumn rounded up; 1 when either is 0.
USHORT ColumnCount(USHORT usCount, USHORT usPerColumn);

// The clocks in the order the window reads: each column from the top down
// (the layout fills it from the bottom up), the columns from left to right.
// Copies their indices and returns how many there are.
USHORT ClocksInReadingOrder(const AppData* pApp, USHORT ausOrder[MAX_CLOCKS]);
