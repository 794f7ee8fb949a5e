// Dialog units: one horizontal unit is a quarter of the dialog font's average
// character width (of Latin text, whatever script the face was made for),
// one vertical unit an eighth of its height. Positions keep
// PM's origin at the bottom left; the window layer flips them for Qt.
#pragma once

#include <QFont>

#include <utility>
#include <vector>

#include "platform/os2def.h"
#include "platform/win/pmres.h"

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

// Takes a template; returns (text, field) pairs of item indices: each static
// text, check box or radio button whose middle lies on the line of an entry
// field, spin button or combo box (a combo box's line is the top of its
// rectangle, where its entry sits), left or right of it, paired with the
// nearest such field.
std::vector<std::pair<ULONG, ULONG>> textsBesideFields(const RESDIALOG& dlg);

// Moves each text of textsBesideFields up or down so that its middle is
// the middle of its field's entry as the field was made (fields grow to
// the desktop's frames, and a combo box's entry has the desktop's height);
// hwnds are the template's items as created.
void lineUpTextsWithFields(const RESDIALOG& dlg, const std::vector<HWND>& hwnds);

}  // namespace pmwin
