// The frame's place on the desktop: where it starts and how a place is
// fitted to the screens.
#pragma once

#include "app/AppData.h"

#define DEFAULT_WINDOW_CX 250
#define DEFAULT_WINDOW_CY 175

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
