#include "panel/CompactPainter.h"

#include <algorithm>

#include "panel/PanelPainter.h"
#include "timefmt/Glyphs.h"
#include "timefmt/SunTimes.h"

namespace {

constexpr LONG kDefaultDescWidth = 55;  // percent, for bDescWidth 0
constexpr LONG kSymbolColumn = 22;      // the right-hand pixels kept for the symbol
constexpr LONG kMiniPointerHalf = 10;
constexpr LONG kSmallGlyphHalf = 8;

void DrawDayNightSymbol(HPS hps, const COMPACTLAYOUT& lay, const RECTL& rcl, const WTDPANELINST* pInst)
{
    const BOOL fDay = IsDaytime(pInst);
    const HPOINTER hptr = fDay ? pInst->hptrDay : pInst->hptrNight;
    const LONG h = rcl.yTop - rcl.yBottom;
    if (hptr) {
        LONG y = rcl.yBottom + h / 2 - kMiniPointerHalf;
        if (y <= 0) y = 1;
        WinDrawPointer(hps, lay.xSymbol, y, hptr, DP_MINI);
        return;
    }
    const POINTL ptl = {lay.xSymbol, rcl.yBottom + h / 2 + kSmallGlyphHalf};
    GpiMove(hps, &ptl);
    if (fDay)
        DrawSunSmall(hps);
    else
        DrawMoonSmall(hps);
}

// The date after a click on the value, while there is one; else the time.
void DrawValue(HPS hps, const PANELFONT& font, const COMPACTLAYOUT& lay, const RECTL& rcl, const WTDPANELINST* pInst)
{
    const LONG x = rcl.xLeft + lay.descW + 1 + lay.margin;
    const LONG y = rcl.yBottom + lay.base + 1;
    if ((pInst->flState & WTDS_SHOWDATE) && pInst->uniDate[0])
        DrawPanelText(hps, &font, x, y, &lay.rclValue, pInst->uniDate, pInst->szDate);
    else if (pInst->uniTime[0])
        DrawPanelText(hps, &font, x, y, &lay.rclValue, pInst->uniTime, pInst->szTime);
}

}  // namespace

COMPACTLAYOUT SizeCompactPanel(const RECTL* prcl, UCHAR bDescWidth)
{
    COMPACTLAYOUT lay = {};
    const LONG w = prcl->xRight - prcl->xLeft;
    const LONG h = prcl->yTop - prcl->yBottom;
    lay.descW = bDescWidth ? LONG(bDescWidth) * w / 100 : w * kDefaultDescWidth / 100;
    lay.size = (h / 5) * 4;
    lay.xSymbol = prcl->xRight - (kSymbolColumn - 1);
    return lay;
}

void PlaceCompactPanel(const RECTL* prcl, const FONTMETRICS* pfm, COMPACTLAYOUT* pLayout)
{
    const RECTL& r = *prcl;
    COMPACTLAYOUT& lay = *pLayout;
    const LONG h = r.yTop - r.yBottom;
    lay.base = std::max(h / 2 - pfm->lEmHeight / 2, pfm->lMaxDescender + 1);
    lay.margin = std::max(pfm->lEmInc / 2, LONG(6));
    lay.rclDesc = {r.xLeft, r.yBottom, r.xLeft + lay.descW, r.yTop};
    lay.rclValue = {r.xLeft + lay.descW + 1, r.yBottom, r.xRight - kSymbolColumn, r.yTop};
}

void PaintCompactPanel(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG, LONG lBorder,
                       WTDPANELINST* pInst)
{
    const RECTL& r = *prcl;
    COMPACTLAYOUT lay = SizeCompactPanel(prcl, pInst->bDescWidth);
    PANELFONT font;
    if (!CreatePanelFont(hwnd, hps, lay.size, &font)) return;
    PlaceCompactPanel(prcl, &font.fm, &lay);
    pInst->rclDesc = lay.rclDesc;
    pInst->rclTime = lay.rclValue;
    pInst->rclAlt = lay.rclValue;

    GpiSetTextAlignment(hps, TA_LEFT, TA_BASE);
    WinFillRect(hps, prcl, lBackground);
    if (pInst->flFlags & WTDF_COORDS) DrawDayNightSymbol(hps, lay, r, pInst);
    if (pInst->uniDesc[0])
        DrawPanelText(hps, &font, r.xLeft + lay.margin, r.yBottom + lay.base + 1, &lay.rclDesc, pInst->uniDesc,
                      pInst->szDesc);
    DrawValue(hps, font, lay, r, pInst);
    const LONG xSeparator = r.xLeft + lay.descW;
    DrawSeparatorLine(hps, QuerySeparatorColour(hwnd, lBorder), xSeparator, r.yBottom, xSeparator, r.yTop);
    ReleasePanelFonts(hps);
}
