// The contents of a panel: description, time, date or sun times, separator
// and day/night symbol, in large or compact mode.
#pragma once

#include "record/PanelInstance.h"

// Paints the compact or the large view as WTDF_COMPACT says.
void PaintPanelContents(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG lForeground, LONG lBorder,
                        WTDPANELINST* pInst);
