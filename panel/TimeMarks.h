// Where a panel drew its time, so that a tick that changes only some of its
// digits repaints just those.
#pragma once

#include "panel/PaintHelpers.h"

// Notes where the time is drawn with steady digits, in the current font: its
// left end at xLeft with an lSize character box, clipped to *prclBand. After a tick that had
// only some digits repainted, a time that moved or changed its size after all
// has its whole band painted again.
void NoteTimeMarks(HWND hwnd, HPS hps, const PANELFONT* pFont, LONG lSize, LONG xLeft, const RECTL* prclBand,
                   const PANELTEXT& time, WTDTIMEMARKS* pMarks);

// The time was not drawn: a tick repaints its whole area.
void ForgetTimeMarks(WTDTIMEMARKS* pMarks);

// What a tick that made the time *pTime repaints, when that is less than its
// whole area: the box of the changed digits, when only digits of one advance
// changed since the last paint, or an empty rectangle when the form drawn is
// the same. FALSE when the whole time area has to be painted again.
BOOL QueryTimeChangeBox(WTDTIMEMARKS* pMarks, const PANELTEXT& time, RECTL* prcl);
