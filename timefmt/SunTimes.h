// Sunrise and sunset of a clock's local date, and its day/night state.
#pragma once

#include "record/PanelInstance.h"

// Recomputes dSunrise, dSunset and their texts for the clock's local date at
// dLastTime; TRUE when it did, so the caller repaints what shows them.
// Without WTDF_COORDS it clears them and answers FALSE; when dLastTime has no
// local date it changes nothing and answers FALSE.
BOOL UpdateSunTimes(WTDPANELINST* pInst);

// Day while dSunrise < dLastTime < dSunset; night at the instants themselves
// and while no sun times are computed.
BOOL IsDaytime(const WTDPANELINST* pInst);
