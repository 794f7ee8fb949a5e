// The compact view of a panel: one line with the description in a left
// column, a separator, the time or the date, and a small day/night symbol at
// the right end.
#pragma once

#include "record/PanelInstance.h"

// Every measure follows from the panel's size, the description width and the
// metrics of the font.
struct COMPACTLAYOUT {
    LONG descW;   // width of the description column; the separator is at L + descW
    LONG size;    // pixel size of all texts
    LONG base;    // texts stand on B + base + 1
    LONG margin;  // left inset of the texts in their columns
    LONG xSymbol;  // left edge of the day/night mark's column
    LONG cxySymbol;  // its size; below GLYPH_MIN_SIZE there is no room for it
    LONG valueSize;  // pixel size of the value, size unless it must be smaller to fit
    LONG descSize;   // pixel size of the description: size, or the value's when that is smaller
    BOOL fSymbolColumn;  // FALSE once the value needs the symbol's column
    RECTL rclDesc;
    RECTL rclValue;  // the time and the date, and the click target
};

// The description column and the font size, which need no font.
COMPACTLAYOUT SizeCompactPanel(const RECTL* prcl, UCHAR bDescWidth);

// Adds the baseline, margin and the areas for the metrics of the font.
void PlaceCompactPanel(const RECTL* prcl, const FONTMETRICS* pfm, COMPACTLAYOUT* pLayout);

// Fills the whole panel and draws its compact view; stores rclDesc and the
// value area as rclTime and rclAlt before drawing, and has the whole panel
// painted again when a changed value moved them. Draws nothing when no font
// can be created.
void PaintCompactPanel(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG lForeground, LONG lBorder,
                       WTDPANELINST* pInst);

// What the panel's own fitting gives its time (the widest its format gives,
// with room for a day marker) and its description column at its size, and
// the shapes that decide which other panels share the time's size. FALSE
// when no font can be created.
BOOL FitCompactPanel(HWND hwnd, HPS hps, const RECTL* prcl, const WTDPANELINST* pInst, WTDFIT* pFit);
