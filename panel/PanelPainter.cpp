#include "panel/PanelPainter.h"

#include "panel/CompactPainter.h"
#include "panel/LargePainter.h"

void PaintPanelContents(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG lForeground, LONG lBorder,
                        WTDPANELINST* pInst)
{
    if (!pInst || !prcl) return;
    if (pInst->flFlags & WTDF_COMPACT)
        PaintCompactPanel(hwnd, hps, prcl, lBackground, lForeground, lBorder, pInst);
    else
        PaintLargePanel(hwnd, hps, prcl, lBackground, lForeground, lBorder, pInst);
}
