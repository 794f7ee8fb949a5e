// What a panel's texts take at its size, and the sizes the other panels
// of its window allow it: the panels and their owner exchange these
// (WTDM_QUERYFIT, WTDM_SETPEERSIZES).
#pragma once

#include "platform/os2.h"

// The largest sizes a panel's texts may take, as the window's other panels
// allow, so that clocks side by side read as a table. They only ever lower
// what the panel's own fitting gives; lTime 0: no sizes from the peers.
struct WTDPEERSIZES {
    LONG lTime;   // character box of the time (of the value, compact)
    LONG lDate;   // character box of the date (large); 0: no limit
    LONG cxDesc;  // width of the description column (compact)
};

// What a panel's own fitting gives at its size, and what decides which
// other panels it shares sizes with: those whose texts have the same shapes.
struct WTDFITSHAPE {
    CHAR szFace[FACESIZE];      // the face drawn, empty for the fallback face
    ULONG flView;               // WTDF_COMPACT and WTDF_COORDS: the bands and the symbol
    LONG cxWidestTime;          // of the widest time, at the panel's full time size
    ULONG flDateStyle;          // WTDF_DATE_* bits
    UniChar uniDateFormat[64];  // empty with the national date
};
struct WTDFIT {
    WTDFITSHAPE shape;
    WTDPEERSIZES sizes;
};
