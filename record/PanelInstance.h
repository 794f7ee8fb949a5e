// The instance data of a clock panel: its settings, locale and conversion
// objects, current texts, sun times and the areas of its last paint.
#pragma once

#include "platform/os2.h"
#include "record/PanelData.h"
#include "record/PanelFit.h"

// Transient state bits (flState), never stored
#define WTDS_SUNTIMES 0x00000200  // large mode shows sunrise and sunset instead of the date
#define WTDS_SHOWDATE 0x00001000  // compact mode shows the date instead of the time
#define WTDS_VALUECLICKED 0x00002000  // the last click switched the compact value: maybe a double click's first
#define WTDS_SECONDS 0x00010000   // the time or date text changes with the second
#define WTDS_TRAVEL 0x00100000    // the clocks show another instant than now
#define WTDS_FOCUS 0x01000000
#define WTDS_MENU 0x02000000
#define WTDS_KEYFOCUS 0x04000000  // the focus came by the keyboard: the focus frame stands out

// Where the last paint drew the time, so that a tick that changes only some
// of its digits repaints just those: the units of the form drawn (8-bit bytes
// widened), each unit's left end from the text's (ax[cUnits] is its advance)
// and the band it is clipped to. A tick that repaints in part sets
// fPartialPending; the paint after it checks that the time kept its place.
#define WTD_TIME_UNITS 63
struct WTDTIMEMARKS {
    BOOL fValid;           // the last paint drew the time
    BOOL fUnicode;         // the units are UCS-2, else 8-bit bytes
    BOOL fTabular;         // the digits were drawn in cells of one width
    BOOL fPartialPending;  // a tick repainted only some of the digits
    LONG lSize;            // the character box
    LONG xLeft;            // the left end of the text
    RECTL rclBand;
    ULONG cUnits;
    UniChar aUnit[WTD_TIME_UNITS + 1];
    LONG ax[WTD_TIME_UNITS + 1];
};

// The forms the clock's time format gives over a day and a year, each digit
// made the zero of its script: with digits of one width the widest of these
// is the widest time the format can show.
#define WTD_TIME_SHAPES 8
struct WTDTIMESHAPE {
    UniChar uni[64];
    CHAR sz[64];
};

struct WTDPANELINST {
    double dLastTime;  // seconds since 1970 UTC of the last texts; 0 before the first tick
    double dSunrise;   // 0 while none is computed
    double dSunset;
    double dMoonTime;        // the instant of the moon's phase below; 0 while none is computed
    double dMoonElongation;  // degrees east of the Sun, 0 … 360 (MOONPHASE)
    double dMoonLit;         // the lit fraction of its disc, 0 … 1
    ULONG flFlags;     // WTDF_*
    ULONG flState;     // WTDS_*
    LocaleObject locale;  // null when none could be created
    UconvObject uconv;    // UCS-2 to and from the display code page
    WTDCOORDS coords;
    UCHAR iTime;       // national settings
    UCHAR iDate;
    CHAR s1159[32];
    CHAR s2359[32];
    CHAR sTime[32];
    CHAR sDate[32];
    CHAR szTZ[64];
    CHAR szDesc[128];
    CHAR szTime[64];
    CHAR szDate[128];
    CHAR szSunrise[64];
    CHAR szSunset[64];
    UniChar uniDesc[128];
    UniChar uniTime[64];
    UniChar uniDate[128];
    UniChar uniSunrise[64];
    UniChar uniSunset[64];
    UniChar uniTimeFormat[64];
    UniChar uniDateFormat[64];
    UCHAR bDescWidth;
    RECTL rclDesc;
    RECTL rclTime;
    RECTL rclAlt;
    RECTL rclSymbol;  // where the last paint drew the day/night mark; empty for none
    RECTL rclSunMarks[2];  // where it drew the sunrise and the sunset mark; empty for none
    HPOINTER hptrDay;
    HPOINTER hptrNight;
    struct PanelZone* pZone;  // szTZ parsed once, for the tick's conversions
    HWND hwndEntry;           // the entry for a typed time while it is open
    UniChar uniTravel[16];    // how far the shown instant is from now, while it is not shown elsewhere
    CHAR szTravel[16];
    LONG lTravelOffset;       // seconds from now to the shown instant; 0 at the present
    ULONG ulToldMinute;       // the minute (time value / 60) the screen reader last heard of
    struct PanelZone* pHomeZone;  // the program's own zone; null while the shell has named none
    BOOL fDayMark;                // mark a date that is not the local date
    LONG lDayOffset;              // the clock's date less the local date, in days, at dLastTime
    UniChar uniDayMark[16];       // "+1", "−1" in the locale's digits; empty on the local date
    CHAR szDayMark[32];
    WTDTIMEMARKS timeMarks;
    ULONG cTimeShapes;
    WTDTIMESHAPE timeShapes[WTD_TIME_SHAPES];
    WTDPEERSIZES peerSizes;  // from the owner; all 0 until it sends them
    BOOL fFitKnown;          // fit holds the own fitting for the size in rclFit
    RECTL rclFit;
    WTDFIT fit;
};
