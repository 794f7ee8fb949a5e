// Sunrise and sunset of a clock's local date, and its day/night state.
#pragma once

#include "panel/PanelInstance.h"

// Recomputes the sun times of the clock's current local date and their texts,
// or clears them when the clock has no coordinates.
void UpdateSunTimes(HWND hwnd, WTDPANELINST* pInst);
