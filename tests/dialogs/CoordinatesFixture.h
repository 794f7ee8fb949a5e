// Coordinates as a clock record holds them, and the text they are shown as.
#pragma once

#include <cstring>
#include <string>

#include "dialogs/Coordinates.h"

// The sign markers say south or west for parts whose degrees are 0.
inline WTDCOORDS Coords(SHORT sLatDeg, UCHAR bLatMin, UCHAR bSouth, SHORT sLongDeg, UCHAR bLongMin, UCHAR bWest)
{
    WTDCOORDS c;
    std::memset(&c, 0, sizeof c);
    c.sLatDegrees = sLatDeg;
    c.bLatMinutes = bLatMin;
    c.bLatSouth = bSouth;
    c.sLongDegrees = sLongDeg;
    c.bLongMinutes = bLongMin;
    c.bLongWest = bWest;
    return c;
}

inline WTDCOORDS Place(SHORT sLat, UCHAR bLatMin, SHORT sLong, UCHAR bLongMin)
{
    return Coords(sLat, bLatMin, 0, sLong, bLongMin, 0);
}

inline std::string CoordText(const WTDCOORDS& c)
{
    CHAR sz[CCH_COORDTEXT];
    FormatCoordinates(&c, sz);
    return sz;
}
