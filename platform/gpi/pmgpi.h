// Presentation Manager graphics: colours, lines, boxes and clipping on a
// presentation space from WinBeginPaint or WinGetPS. Coordinates are window
// pixels with the origin at the bottom left.
#pragma once

#include "platform/os2def.h"

#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)

// Clip results
#define RGN_ERROR 0L
#define RGN_NULL 1L
#define RGN_RECT 2L
#define RGN_COMPLEX 3L

// Colour tables
#define LCOL_RESET 0x0001
#define LCOL_REALIZABLE 0x0002
#define LCOL_PURECOLOR 0x0004
#define LCOLF_DEFAULT 0L
#define LCOLF_INDRGB 1L
#define LCOLF_CONSECRGB 2L
#define LCOLF_RGB 3L

// Line types
#define LINETYPE_DEFAULT 0L
#define LINETYPE_DOT 1L
#define LINETYPE_SHORTDASH 2L
#define LINETYPE_DASHDOT 3L
#define LINETYPE_DOUBLEDOT 4L
#define LINETYPE_LONGDASH 5L
#define LINETYPE_DASHDOUBLEDOT 6L
#define LINETYPE_SOLID 7L
#define LINETYPE_INVISIBLE 8L

// GpiBox
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetLineType(HPS hps, LONG lLineType);
LONG GpiQueryLineType(HPS hps);
BOOL GpiMove(HPS hps, const POINTL* pptlPoint);
LONG GpiLine(HPS hps, const POINTL* pptlEndPoint);
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG lHRound, LONG lVRound);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
LONG GpiExcludeClipRectangle(HPS hps, const RECTL* prclRectangle);
LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prclRectangle);

// How much of a rectangle the clip region (the update region while painting) lets through.
#define RVIS_ERROR 0L
#define RVIS_INVISIBLE 1L
#define RVIS_PARTIAL 2L
#define RVIS_VISIBLE 3L
LONG GpiRectVisible(HPS hps, const RECTL* prclRectangle);

typedef LONG FIXED;
#define MAKEFIXED(intpart, fractpart) MAKELONG(fractpart, intpart)
#define FIXEDINT(fx) ((SHORT)HIUSHORT(fx))

// ---------------------------------------------------------------------------
// Arcs and areas. Unlike lines and boxes these are outlines of
// shapes, filled and stroked antialiased at the device's resolution; a point
// stands for the centre of its pixel.

// The ellipse of the arc operations: the unit circle taken through
// x' = lP·x + lR·y, y' = lS·x + lQ·y. The default is the unit circle.
struct ARCPARAMS {
    LONG lP;
    LONG lQ;
    LONG lR;
    LONG lS;
};
typedef ARCPARAMS* PARCPARAMS;

BOOL GpiSetArcParams(HPS hps, const ARCPARAMS* parcpArcParams);
BOOL GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams);
// The whole ellipse around the current position, scaled by fxMultiplier,
// filled and/or outlined (DRO_*); the current position stays.
LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
// A line from the current position to the start of the arc around
// *pptlCenter, then the arc from fxStartAngle through fxSweepAngle degrees
// (counter-clockwise when positive); the current position moves to its end.
LONG GpiPartialArc(HPS hps, const POINTL* pptlCenter, FIXED fxMultiplier, FIXED fxStartAngle, FIXED fxSweepAngle);

// GpiBeginArea
#define BA_NOBOUNDARY 0L
#define BA_BOUNDARY 1L
#define BA_ALTERNATE 0L
#define BA_WINDING 2L
#define BA_INCL 0L
#define BA_EXCL 8L

// Between GpiBeginArea and GpiEndArea, GpiMove starts a figure and GpiLine
// and GpiPartialArc add to its boundary instead of drawing; GpiEndArea
// closes the figures and fills them in the current colour (and outlines
// them with BA_BOUNDARY).
BOOL GpiBeginArea(HPS hps, ULONG flOptions);
LONG GpiEndArea(HPS hps);

// ---------------------------------------------------------------------------
// Fonts and text. Character boxes are in pixels. A logical font whose
// usCodePage is 1200 draws UCS-2 text (two bytes a character, little-endian);
// any other code page draws 8-bit text in the display code page.


struct SIZEF {
    FIXED cx;
    FIXED cy;
};
typedef SIZEF* PSIZEF;

#define FACESIZE 32

#pragma pack(push, 1)
struct PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
    BYTE fbPassedISO;
    BYTE fbFailedISO;
};

struct FONTMETRICS {
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize;
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
    LONG FamilyNameAtom;
    LONG FaceNameAtom;
    PANOSE panose;
};
static_assert(sizeof(FONTMETRICS) == 228, "FONTMETRICS is 228 bytes");

struct FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
};
static_assert(sizeof(FATTRS) == 56, "FATTRS is 56 bytes");
#pragma pack(pop)
typedef FONTMETRICS* PFONTMETRICS;
typedef FATTRS* PFATTRS;

// GpiQueryFonts
#define QF_PUBLIC 0x0001
#define QF_PRIVATE 0x0002

// FONTMETRICS.fsDefn and fsType
#define FM_DEFN_OUTLINE 0x0001
#define FM_DEFN_IFI 0x0002
#define FM_DEFN_WIN 0x0004
#define FM_DEFN_GENERIC 0x8000
#define FM_TYPE_FIXED 0x0001
#define FM_TYPE_LICENSED 0x0002
#define FM_TYPE_KERNING 0x0004
#define FM_TYPE_DBCS 0x0010
#define FM_TYPE_MBCS 0x0018
#define FM_TYPE_UNICODE 0x0040

// FATTRS
#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_BOLD 0x0020
#define FATTR_TYPE_KERNING 0x0004
#define FATTR_TYPE_MBCS 0x0008
#define FATTR_TYPE_DBCS 0x0010
#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0004
#define FATTR_FONTUSE_TRANSFORMABLE 0x0008

// GpiCreateLogFont results
#define FONT_DEFAULT 1L
#define FONT_MATCH 2L
#define LCID_DEFAULT 0L

// GpiSetTextAlignment
#define TA_NORMAL_HORIZ 1L
#define TA_LEFT 2L
#define TA_CENTER 3L
#define TA_RIGHT 4L
#define TA_STANDARD_HORIZ 5L
#define TA_NORMAL_VERT 6L
#define TA_TOP 7L
#define TA_HALF 8L
#define TA_BASE 9L
#define TA_BOTTOM 10L
#define TA_STANDARD_VERT 11L

// GpiCharStringPosAt
#define CHS_OPAQUE 0x0001
#define CHS_VECTOR 0x0002
#define CHS_LEAVEPOS 0x0008
#define CHS_CLIP 0x0010

// Answers how many fonts named pszFacename (all fonts when null) were not
// copied; *plReqFonts in: how many records fit, out: how many were copied.
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics);
LONG GpiCreateLogFont(HPS hps, PCSZ pName, LONG lLcid, const FATTRS* pfatAttrs);
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
BOOL GpiSetCharSet(HPS hps, LONG llcid);
BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox);
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
BOOL GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert);
// Draws lCount bytes of text at *pptlStart, clipped to *prclRect with
// CHS_CLIP; the current position moves to the end of the text. With
// CHS_VECTOR, alAdx holds one increment per character (a UCS-2 unit, or an
// 8-bit byte): from where it is drawn to where the next one is. A character
// with increment 0 is drawn with the characters after it as one string.
LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect, ULONG flOptions, LONG lCount,
                        const CHAR* pchString, const LONG* alAdx);

// The box of a text in the current font, relative to its start point on the
// baseline: TXTBOX_CONCAT is where the next text would start.
#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, const CHAR* pchString, LONG lCount2, PPOINTL aptlPoints);

// Draws a 1-bit image (rows top to bottom, each padded to whole bytes, a set
// bit in the current colour, a clear bit not drawn) with its top-left corner
// at the current position. lFormat is 0.
LONG GpiImage(HPS hps, LONG lFormat, const SIZEL* psizlImageSize, LONG lLength, const BYTE* pbData);
