#include "panel/PanelPainter.h"

void PaintPanelContents(HWND, HPS hps, const RECTL* prcl, LONG lBackground, LONG, LONG, WTDPANELINST*)
{
    WinFillRect(hps, prcl, lBackground);
}
