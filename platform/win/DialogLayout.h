// Dialog units: one horizontal unit is a quarter of the dialog font's average
// character width (of Latin text, whatever script the face was made for),
// one vertical unit an eighth of its height. Positions keep
// PM's origin at the bottom left; the window layer flips them for Qt.
#pragma once

#include <QFont>

#include "platform/os2def.h"

namespace pmwin {

struct DialogUnits {
    double cxPixels;  // pixels per horizontal unit
    double cyPixels;  // pixels per vertical unit
};

struct PixelRect {
    LONG x, y, cx, cy;
};

DialogUnits dialogUnitsOf(const QFont& font);

// A rectangle in dialog units as pixels. The edges are rounded, not the
// size, so controls that meet in dialog units meet on the screen.
PixelRect toPixels(const DialogUnits& units, LONG x, LONG y, LONG cx, LONG cy);

}  // namespace pmwin
