// The phase of the Moon at an instant: how far it stands east of the Sun
// and how much of its disc is lit. From the same low-precision ephemeris as
// the sun times (Paul Schlyter, "How to compute planetary positions": the
// Moon's mean elements and its twelve largest perturbations in longitude),
// good to a few minutes of time at the principal phases.
#pragma once

#include "record/PanelInstance.h"

struct MOONPHASE {
    double elongationDeg;  // the Moon's ecliptic longitude less the Sun's, 0 … 360: 0 new, 90 first quarter,
                           // 180 full, 270 last quarter
    double illuminated;    // the lit fraction of the disc, 0 … 1
};

// The phase at day count d (days since 2000 January 0.0 UT, as SunRiseSet counts).
MOONPHASE MoonPhaseAtDay(double d);

// The phase at t seconds since 1970 UTC.
MOONPHASE MoonPhaseAt(double t);

// Waxing: the Moon grows towards full.
inline bool IsWaxing(const MOONPHASE& phase) { return phase.elongationDeg < 180.0; }

// The phase the panel keeps (UpdateMoonPhase).
MOONPHASE PanelMoonPhase(const WTDPANELINST* pInst);

// Whether the clock's place lies south of the equator, where the moon is
// seen turned over: waxing, its left side is lit.
BOOL IsSouthOfEquator(const WTDPANELINST* pInst);

// Recomputes the panel's moon phase for dLastTime once it has moved on by
// more than the phase shows, or jumped; TRUE when it did, so the caller
// repaints the moon.
BOOL UpdateMoonPhase(WTDPANELINST* pInst);
