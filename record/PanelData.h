// The clock settings record: the 628 bytes that describe one clock in the
// settings profile, as panel creation data and as the answer to
// WTDM_QUERYRECORD. The in-memory record has the stored layout; Pack and
// Unpack turn it into little-endian bytes and back whatever the host.
#pragma once

#include <cstddef>

#include "platform/os2def.h"

// Clock flags
#define WTDF_HIDECONTENTS 0x00000001
#define WTDF_COMPACT 0x00000002
#define WTDF_LINELEFT 0x00000010
#define WTDF_LINERIGHT 0x00000020
#define WTDF_LINETOP 0x00000040
#define WTDF_LINEBOTTOM 0x00000080
#define WTDF_LINES 0x000000F0
#define WTDF_COORDS 0x00001000
#define WTDF_TIME_ALT 0x00010000
#define WTDF_TIME_SYSTEM 0x00020000
#define WTDF_TIME_CUSTOM 0x00040000
#define WTDF_NOSECONDS 0x00080000
#define WTDF_DATE_ALT 0x01000000
#define WTDF_DATE_SYSTEM 0x02000000
#define WTDF_DATE_CUSTOM 0x04000000
#define WTDF_DEFAULT (WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM)

#define WTD_RECORD_SIZE 628
#define WTD_TZ_MAX 63        // characters of the zone rule, without its NUL
#define WTD_LOCALE_MAX 31    // bytes of the locale name, without its NUL
#define WTD_DESC_MAX 127     // UCS-2 code units of the description
#define WTD_FORMAT_MAX 63    // UCS-2 code units of each format string
#define WTD_DEFAULT_DESCWIDTH 55

#pragma pack(push, 1)

// Latitude and longitude, each as signed whole degrees (the sign of the
// coordinate) and minutes. Degrees 0 carry no sign, so the byte after each
// minutes byte marks a coordinate between 0° and -1°: 1 for south (west),
// written only when the degrees are 0; 0 everywhere else, as older records
// have it.
struct WTDCOORDS {
    SHORT sLatDegrees;   // -90 … 90, north positive
    UCHAR bLatMinutes;   // 0 … 59
    UCHAR bLatSouth;     // 1: south although sLatDegrees is 0
    SHORT sLongDegrees;  // -180 … 180, east positive
    UCHAR bLongMinutes;  // 0 … 59
    UCHAR bLongWest;     // 1: west although sLongDegrees is 0
};
static_assert(sizeof(WTDCOORDS) == 8, "WTDCOORDS is stored as 8 bytes");
static_assert(offsetof(WTDCOORDS, bLatSouth) == 3 && offsetof(WTDCOORDS, sLongDegrees) == 4 &&
                  offsetof(WTDCOORDS, bLongWest) == 7,
              "WTDCOORDS has the stored layout");

struct WTDPANELDATA {
    USHORT cb;                            // always WTD_RECORD_SIZE
    USHORT usReserved;                    // zero
    ULONG flFlags;                        // WTDF_*
    CHAR szTZ[64];                        // zone rule; empty: UTC
    CHAR szLocale[32];                    // locale name; empty: the user's
    WTDCOORDS coords;                     // valid while WTDF_COORDS is set
    UniChar uniDesc[128];                 // description
    UniChar uniTimeFormat[64];            // UniStrftime format of the time
    UniChar uniDateFormat[64];            // UniStrftime format of the date
    UCHAR bDescWidth;                     // compact description width in %; 0: 55
    UCHAR abReserved[3];                  // zero
};
static_assert(sizeof(WTDPANELDATA) == WTD_RECORD_SIZE, "WTDPANELDATA is stored as 628 bytes");
static_assert(offsetof(WTDPANELDATA, cb) == 0 && offsetof(WTDPANELDATA, flFlags) == 4 &&
                  offsetof(WTDPANELDATA, szTZ) == 8 && offsetof(WTDPANELDATA, szLocale) == 72 &&
                  offsetof(WTDPANELDATA, coords) == 104 && offsetof(WTDPANELDATA, uniDesc) == 112 &&
                  offsetof(WTDPANELDATA, uniTimeFormat) == 368 && offsetof(WTDPANELDATA, uniDateFormat) == 496 &&
                  offsetof(WTDPANELDATA, bDescWidth) == 624 && offsetof(WTDPANELDATA, abReserved) == 625,
              "WTDPANELDATA has the stored layout");

#pragma pack(pop)

// Writes the record as its 628 stored bytes, little-endian.
void PackPanelData(const WTDPANELDATA* pData, BYTE abOut[WTD_RECORD_SIZE]);

// Reads a record from its 628 stored bytes; strings not terminated inside
// their field are cut at the field's last character.
void UnpackPanelData(const BYTE abIn[WTD_RECORD_SIZE], WTDPANELDATA* pData);

// Clears the record and fills it as for a clock the profile does not supply:
// system styles, the given zone rule and description, "%X" and "%x".
void InitDefaultPanelData(WTDPANELDATA* pData, PCSZ pszTZ, const UniChar* puniDesc);

// One axis of WTDCOORDS as degrees, minutes and the marker byte.
struct COORDPART {
    SHORT sDegrees;
    UCHAR bMinutes;
    UCHAR bNegativeZero;
};

// Splits a coordinate of the given sign, whole degrees (magnitude) and
// minutes into its stored form, setting the marker only for degrees 0.
COORDPART MakeCoordPart(bool fNegative, USHORT usDegrees, UCHAR bMinutes);

// TRUE when the stored coordinate lies south or west of 0.
bool IsCoordNegative(SHORT sDegrees, UCHAR bNegativeZero);

// The coordinate as signed decimal degrees (minutes add to the magnitude).
double CoordToDegrees(SHORT sDegrees, UCHAR bMinutes, UCHAR bNegativeZero);

// TRUE when the latitude lies within ±90° and the longitude within ±180°,
// each with fewer than 60 minutes.
bool CoordsInRange(const WTDCOORDS* pCoords);

// Brings coordinates as the zone dialog lets them be set (minutes up to 60,
// minutes beside ±90° and ±180°) into range: 60 minutes are one degree more
// on the same side, and the poles and the date line take no minutes (90°30′
// is 90°0′). An axis already in range is left byte for byte. false, with
// nothing changed, when an axis lies beyond what the dialog can set.
bool NormaliseCoords(WTDCOORDS* pCoords);

// The coordinates of a place given in signed decimal degrees, rounded to
// the nearest minute (60 minutes carried into the degrees; the marker bytes
// set for places between 0 and -1 degree, as MakeCoordPart does).
void CoordsFromDegrees(double dLatitude, double dLongitude, WTDCOORDS* pCoords);
