#include "panel/LargePainter.h"

#include <algorithm>
#include <cstring>

#include "panel/FontMatcher.h"
#include "panel/PanelPainter.h"
#include "timefmt/Glyphs.h"
#include "timefmt/SunTimes.h"

namespace {

constexpr LONG kGlyphTextGap = 20;   // from a sun-time glyph's left edge to its text
constexpr LONG kSymbolInset = 40;    // from the right edge to the day/night symbol
constexpr LONG kPointerHalf = 20;    // half of a pointer's height
constexpr LONG kLargeGlyphHalf = 16;  // half of the 32-pixel glyph's height

// The sunrise and sunset glyphs and texts side by side in the date band.
void DrawSunTimes(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, const RECTL& rcl,
                  const WTDPANELINST* pInst)
{
    const LONG yGlyph = rcl.yBottom + lay.base + 8 + font.fm.lXHeight / 2;
    const LONG yText = rcl.yBottom + lay.base;
    POINTL ptl = {rcl.xLeft + lay.margin, yGlyph};
    GpiMove(hps, &ptl);
    DrawSunriseGlyph(hps);
    DrawPanelText(hps, &font, ptl.x + kGlyphTextGap, yText, &lay.rclAlt, pInst->uniSunrise, pInst->szSunrise);
    GpiQueryCurrentPosition(hps, &ptl);
    ptl = {ptl.x + 3 * lay.margin, yGlyph};
    GpiMove(hps, &ptl);
    DrawSunsetGlyph(hps);
    DrawPanelText(hps, &font, ptl.x + kGlyphTextGap, yText, &lay.rclAlt, pInst->uniSunset, pInst->szSunset);
}

void DrawDayNightSymbol(HPS hps, const LARGELAYOUT& lay, const RECTL& rcl, const WTDPANELINST* pInst)
{
    const BOOL fDay = IsDaytime(pInst);
    const HPOINTER hptr = fDay ? pInst->hptrDay : pInst->hptrNight;
    const LONG x = rcl.xRight - kSymbolInset;
    const LONG yMiddle = rcl.yBottom + lay.q + 1 + lay.midh / 2;
    if (hptr) {
        WinDrawPointer(hps, x, yMiddle - kPointerHalf, hptr, DP_NORMAL);
        return;
    }
    const POINTL ptl = {x, yMiddle + kLargeGlyphHalf};
    GpiMove(hps, &ptl);
    if (fDay)
        DrawSunLarge(hps);
    else
        DrawMoonLarge(hps);
}

// The width of the time text in the current font and box.
LONG TimeTextWidth(HPS hps, const PANELFONT& font, const WTDPANELINST* pInst)
{
    POINTL box[TXTBOX_COUNT];
    const BOOL ok = font.fUnicode ? GpiQueryTextBox(hps, static_cast<LONG>(2 * UniStrlen(pInst->uniTime)),
                                                    reinterpret_cast<const CHAR*>(pInst->uniTime), TXTBOX_COUNT, box)
                                  : GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(pInst->szTime)), pInst->szTime,
                                                    TXTBOX_COUNT, box);
    return ok ? box[TXTBOX_CONCAT].x : 0;
}

// A third of the panel's height, or less when the time would not fit the
// width of its area: a clock whose digits are cut off cannot be read. Bitmap
// faces come in fixed sizes and keep theirs.
void SetTimeCharBox(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, const WTDPANELINST* pInst)
{
    SetCharBoxSize(hps, lay.size2);
    if (font.lMatch == FONTMATCH_BITMAP) return;
    const LONG width = lay.rclTime.xRight - lay.rclTime.xLeft;
    const LONG needed = TimeTextWidth(hps, font, pInst);
    if (width > 0 && needed > width) SetCharBoxSize(hps, std::max<LONG>(1, lay.size2 * width / needed));
}

void DrawTime(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, const WTDPANELINST* pInst)
{
    // Without a second font the selection fails and font 1 stays.
    if (font.lMatch == FONTMATCH_BITMAP) GpiSetCharSet(hps, 2);
    SetTimeCharBox(hps, font, lay, pInst);
    GpiSetTextAlignment(hps, TA_CENTER, TA_HALF);
    const RECTL& r = lay.rclTime;
    DrawPanelText(hps, &font, (r.xRight - r.xLeft) / 2 + r.xLeft, r.yBottom + lay.midh / 2, &r, pInst->uniTime,
                  pInst->szTime);
}

}  // namespace

LARGELAYOUT SizeLargePanel(const RECTL* prcl)
{
    LARGELAYOUT lay = {};
    const LONG h = prcl->yTop - prcl->yBottom;
    lay.q = h / 4;
    lay.size1 = h / 5 - 1;
    lay.size2 = h / 3;
    lay.midh = h - 2 * lay.q - 2;
    return lay;
}

void PlaceLargePanel(const RECTL* prcl, const FONTMETRICS* pfm, LARGELAYOUT* pLayout)
{
    const RECTL& r = *prcl;
    LARGELAYOUT& lay = *pLayout;
    lay.base = std::max(lay.q / 2 - pfm->lEmHeight / 2, pfm->lMaxDescender + 1);
    lay.margin = std::max(pfm->lEmInc / 2, LONG(6));
    lay.rclDesc = {r.xLeft, r.yTop - lay.q, r.xRight, r.yTop};
    lay.rclTime = {r.xLeft + lay.margin, r.yBottom + lay.q + 1, r.xRight - lay.margin, r.yTop - lay.q - 1};
    lay.rclAlt = {r.xLeft, r.yBottom, r.xRight, r.yBottom + lay.q};
}

void PaintLargePanel(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG, LONG lBorder,
                     WTDPANELINST* pInst)
{
    const RECTL& r = *prcl;
    LARGELAYOUT lay = SizeLargePanel(prcl);
    PANELFONT font;
    if (!CreatePanelFont(hwnd, hps, lay.size1, &font)) return;
    if (font.lMatch == FONTMATCH_BITMAP) CreateBitmapTimeFont(hps, &font, lay.size2);
    PlaceLargePanel(prcl, &font.fm, &lay);
    pInst->rclDesc = lay.rclDesc;
    pInst->rclTime = lay.rclTime;
    pInst->rclAlt = lay.rclAlt;

    GpiSetTextAlignment(hps, TA_LEFT, TA_BASE);
    WinFillRect(hps, prcl, lBackground);
    if (pInst->uniDesc[0])
        DrawPanelText(hps, &font, r.xLeft + lay.margin, r.yTop - lay.q + lay.base, &lay.rclDesc, pInst->uniDesc,
                      pInst->szDesc);
    if (pInst->uniDate[0]) {
        if (pInst->flState & WTDS_SUNTIMES)
            DrawSunTimes(hps, font, lay, r, pInst);
        else
            DrawPanelText(hps, &font, r.xLeft + lay.margin, r.yBottom + lay.base, &lay.rclAlt, pInst->uniDate,
                          pInst->szDate);
    }
    if (pInst->flFlags & WTDF_COORDS) DrawDayNightSymbol(hps, lay, r, pInst);
    if (pInst->uniTime[0]) DrawTime(hps, font, lay, pInst);
    DrawSeparatorLine(hps, QuerySeparatorColour(hwnd, lBorder), r.xLeft, r.yTop - lay.q, r.xRight - 1,
                      r.yTop - lay.q);
    ReleasePanelFonts(hps);
}
