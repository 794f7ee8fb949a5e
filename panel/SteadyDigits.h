// Digits of one width, so that a time keeps its width and its places as it
// changes: each digit stands centred in a cell as wide as the widest digit of
// its script in the current font, the other characters run as the font sets
// them. A face whose digits already share one advance draws as it always
// does. Also the widest time a panel's format can give, for the fitting.
#pragma once

#include "panel/PaintHelpers.h"

// The value 0 … 9 of a decimal digit of any script of the BMP (Arabic-Indic,
// Devanagari, fullwidth, …); -1 for any other unit.
int DigitValue(UniChar unit);

// The drawn form of a time as units: UCS-2, or 8-bit bytes widened. Only
// ASCII bytes are taken, so that every unit is one character; WTD_NO_UNITS
// else, and for a text longer than WTD_TIME_UNITS.
#define WTD_NO_UNITS (~ULONG(0))
ULONG QueryDrawnUnits(BOOL fUnicode, const PANELTEXT& text, UniChar aUnit[WTD_TIME_UNITS + 1]);

// A time laid out with steady digits: for each unit of its drawn form the
// left end of its cell or run (ax[cUnits] is the advance), the increments
// GpiCharStringPosAt takes, and where the first character is drawn.
struct STEADYTEXT {
    ULONG cUnits;
    UniChar aUnit[WTD_TIME_UNITS + 1];  // the drawn form, 8-bit bytes widened
    LONG ax[WTD_TIME_UNITS + 1];
    LONG adx[WTD_TIME_UNITS];
    LONG xFirst;  // from the text's left end
};

// Lays out the text in the current font and character box. FALSE when its
// drawn form cannot be taken character by character (an 8-bit form with
// other than ASCII, or longer than WTD_TIME_UNITS): it is then drawn as it
// comes.
BOOL LayOutSteadyText(HPS hps, const PANELFONT* pFont, const PANELTEXT& text, STEADYTEXT* pLayout);

// The advance of the text with steady digits.
LONG QuerySteadyTextWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT& text);

// Draws the text with steady digits, its left end at x (the horizontal
// alignment must be TA_LEFT), clipped to *prclClip, like DrawPanelText.
void DrawSteadyText(HPS hps, const PANELFONT* pFont, LONG x, LONG y, const RECTL* prclClip, const PANELTEXT& text);

// Notes the forms the panel's time format gives over a day and a year
// (timeShapes), after a change of its format, locale, flags or zone.
void NoteTimeShapes(WTDPANELINST* pInst);

// The advance of the widest time the panel's format gives, the current time
// included, with steady digits in the current font and character box: what
// the time is fitted to, so that its size does not change with the hour.
LONG QueryWidestTimeWidth(HPS hps, const PANELFONT* pFont, const WTDPANELINST* pInst);

// The shapes of the panel's texts in the current font, its widest time
// measured with an lRefSize character box (left set).
void NoteFitShape(HPS hps, const PANELFONT* pFont, LONG lRefSize, const WTDPANELINST* pInst, WTDFITSHAPE* pShape);
