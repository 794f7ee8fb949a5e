// The large view of a panel: description on top, the time large in the
// middle with the day/night symbol at its right, the date or the sun times
// at the bottom, a separator under the description.
#pragma once

#include "record/PanelInstance.h"

// Every measure follows from the panel's height h and the metrics of font 1.
struct LARGELAYOUT {
    LONG q;       // h / 4: the height of the top and bottom bands
    LONG size1;   // pixel size of the description, date and sun times
    LONG size2;   // pixel size of the time
    LONG midh;    // height of the middle band
    LONG base;    // the baseline's height above the bottom of a top or bottom band
    LONG margin;  // left inset of the texts, side inset of the time area
    RECTL rclDesc;
    RECTL rclTime;
    RECTL rclAlt;  // the date band
};

// The font sizes and band heights, which need only the window rectangle.
LARGELAYOUT SizeLargePanel(const RECTL* prcl);

// Adds the baseline, margin and the three areas for the metrics of font 1.
void PlaceLargePanel(const RECTL* prcl, const FONTMETRICS* pfm, LARGELAYOUT* pLayout);

// Fills the whole panel and draws its large view; stores rclDesc, rclTime and
// rclAlt before drawing. Draws nothing when no font can be created.
void PaintLargePanel(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG lForeground, LONG lBorder,
                     WTDPANELINST* pInst);

// What the panel's own fitting gives its time and date at its size (the
// date with room for a day marker), and the shapes that decide which other
// panels share those sizes. FALSE when no font can be created.
BOOL FitLargePanel(HWND hwnd, HPS hps, const RECTL* prcl, const WTDPANELINST* pInst, WTDFIT* pFit);
