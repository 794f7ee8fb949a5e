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
