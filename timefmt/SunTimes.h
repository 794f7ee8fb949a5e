// Sunrise and sunset of a clock's local date, and its day/night state.
#pragma once

#include "record/PanelInstance.h"

// Recomputes dSunrise, dSunset and their texts for the clock's local date at
// dLastTime and invalidates the glyph's area (rclAlt in compact mode, else
// rclTime). Without WTDF_COORDS it clears them and invalidates nothing; when
// dLastTime has no local date it changes nothing.
void UpdateSunTimes(HWND hwnd, WTDPANELINST* pInst);

// Day while dSunrise < dLastTime < dSunset; night at the instants themselves
// and while no sun times are computed.
BOOL IsDaytime(const WTDPANELINST* pInst);
