#include "panel/CompactPainter.h"

#include <algorithm>
#include <functional>

#include "panel/FontMatcher.h"
#include "panel/PaintHelpers.h"
#include "panel/SteadyDigits.h"
#include "panel/TimeMarks.h"
#include "timefmt/Glyphs.h"
#include "timefmt/SunTimes.h"

namespace {

constexpr LONG kDefaultDescWidth = 55;  // percent, for bDescWidth 0
constexpr LONG kMiniPointer = 20;       // a mini pointer's size
constexpr LONG kMiniPointerHalf = 10;
constexpr LONG kGlyphGap = 4;           // the least room between the day/night mark and the value
constexpr LONG kGlyphEdge = 3;          // from the mark to the panel's right edge
constexpr LONG kGlyphRowGap = 2;        // above and below the mark
constexpr size_t kDescMinUnits = 3;  // of a description that a value too wide for its area leaves

void DrawDayNightSymbol(HPS hps, const COMPACTLAYOUT& lay, const RECTL& rcl, WTDPANELINST* pInst)
{
    const BOOL fDay = IsDaytime(pInst);
    const HPOINTER hptr = fDay ? pInst->hptrDay : pInst->hptrNight;
    const LONG h = rcl.yTop - rcl.yBottom;
    if (hptr) {
        LONG y = rcl.yBottom + h / 2 - kMiniPointerHalf;
        if (y <= 0) y = 1;
        WinDrawPointer(hps, rcl.xRight - kMiniPointer - 1, y, hptr, DP_MINI);
        return;
    }
    // No larger than the value's capitals, that it stays a mark beside them.
    const LONG cxy = std::max(std::min(lay.cxySymbol, lay.valueSize * 4 / 5), LONG(GLYPH_MIN_SIZE));
    const POINTL ptl = {lay.xSymbol + (lay.cxySymbol - cxy) / 2, rcl.yBottom + h / 2 + cxy / 2};
    pInst->rclSymbol = {ptl.x, ptl.y - cxy + 1, ptl.x + cxy, ptl.y + 1};
    // A tick repaints only digits; the shapes cost more than they do.
    if (GpiRectVisible(hps, &pInst->rclSymbol) == RVIS_INVISIBLE) return;
    GpiMove(hps, &ptl);
    if (fDay)
        DrawSunShape(hps, cxy, GLYPH_SHADE_SMALL);
    else
        DrawMoonShape(hps, cxy, GLYPH_SHADE_SMALL, PanelMoonPhase(pInst), IsSouthOfEquator(pInst));
}

// The right-hand pixels kept for the symbol: the mark, or a mini pointer,
// with room to the value and to the edge.
LONG SymbolColumnWidth(const COMPACTLAYOUT& lay)
{
    return kGlyphGap + std::max(lay.cxySymbol, kMiniPointer) + kGlyphEdge;
}

// The date after a click on the value, while there is one; else the time.
PANELTEXT ShownValue(const WTDPANELINST* pInst)
{
    if ((pInst->flState & WTDS_SHOWDATE) && pInst->uniDate[0]) return {pInst->uniDate, pInst->szDate};
    return {pInst->uniTime, pInst->szTime};
}

void PlaceColumns(const RECTL& r, COMPACTLAYOUT* pLayout)
{
    COMPACTLAYOUT& lay = *pLayout;
    lay.rclDesc = {r.xLeft, r.yBottom, r.xLeft + lay.descW, r.yTop};
    const LONG xValueEnd = lay.fSymbolColumn ? r.xRight - SymbolColumnWidth(lay) : r.xRight;
    lay.rclValue = {r.xLeft + lay.descW + 1, r.yBottom, xValueEnd, r.yTop};
}

// The description column's narrowest: room for the first characters of the
// description and "…", so that a row still tells whose time it shows.
LONG DescriptionMinWidth(HPS hps, const PANELFONT& font, const COMPACTLAYOUT& lay, const WTDPANELINST* pInst)
{
    if (!pInst->uniDesc[0]) return 0;
    const LONG cxFirst = QueryCutTextWidth(hps, &font, {pInst->uniDesc, pInst->szDesc}, kDescMinUnits, pInst->uconv);
    return std::min(lay.descW, lay.margin + cxFirst + lay.margin / 2);
}

// Moves up to cxShort pixels from the description column to the value;
// answers what is still short.
LONG TakeFromDescription(LONG cxShort, LONG cxSpare, COMPACTLAYOUT* pLayout)
{
    const LONG cxGiven = std::clamp(cxShort, LONG(0), std::max(cxSpare, LONG(0)));
    pLayout->descW -= cxGiven;
    return cxShort - cxGiven;
}

// The time and the date are what a clock is for: a value too wide for its
// area first takes the description's width down to the description's first
// three characters and "…", then the symbol's column, and then is drawn smaller,
// from lStart down to the smallest readable size; only a value that does not fit even
// so takes the rest of the description. queryWidth measures the value in
// the current character box with what follows it. The description is never
// larger than the value: beside a value that had to shrink it shrinks too,
// and its first characters need less room, which the value gets.
void FitValue(HPS hps, const PANELFONT& font, const RECTL& r, const WTDPANELINST* pInst, LONG lStart,
              const std::function<LONG()>& queryWidth, COMPACTLAYOUT* pLayout)
{
    COMPACTLAYOUT& lay = *pLayout;
    const LONG descWStart = lay.descW;
    const auto cxShortOfArea = [&] {
        return lay.margin + queryWidth() + PANEL_TEXT_EDGE - (lay.rclValue.xRight - lay.rclValue.xLeft);
    };
    const auto fitToArea = [&] {
        PlaceColumns(r, &lay);
        lay.valueSize = FitCharBoxTo(hps, &font, lStart, PANEL_MIN_TEXT_SIZE,
                                     lay.rclValue.xRight - lay.rclValue.xLeft - lay.margin, queryWidth);
    };
    const auto fitBeside = [&](LONG lDescSize) {
        lay.descW = descWStart;
        lay.fSymbolColumn = lay.cxySymbol >= GLYPH_MIN_SIZE;
        PlaceColumns(r, &lay);
        SetCharBoxSize(hps, lDescSize);
        const LONG cxDescMin = DescriptionMinWidth(hps, font, lay, pInst);
        SetCharBoxSize(hps, lStart);
        const LONG cxShort = TakeFromDescription(cxShortOfArea(), lay.descW - cxDescMin, &lay);
        if (cxShort > 0) lay.fSymbolColumn = FALSE;
        fitToArea();
        const LONG descWFitted = lay.descW;
        TakeFromDescription(cxShortOfArea(), lay.descW, &lay);
        if (lay.descW != descWFitted) fitToArea();
    };
    fitBeside(lay.size);
    lay.descSize = lay.size;
    if (font.lMatch != FONTMATCH_BITMAP && lay.valueSize < lay.size) {
        lay.descSize = lay.valueSize;
        fitBeside(lay.descSize);
    }
    // A column its peers made narrower still shows the first characters.
    if (pInst->uniDesc[0] && lay.descW > 0) {
        const LONG cxRoom = lay.descW - lay.margin - lay.margin / 2 + PANEL_TEXT_EDGE;
        lay.descSize = FitCharBoxTo(hps, &font, lay.descSize, PANEL_MIN_TEXT_SIZE, cxRoom, [&] {
            return QueryCutTextWidth(hps, &font, {pInst->uniDesc, pInst->szDesc}, kDescMinUnits, pInst->uconv);
        });
    }
    SetCharBoxSize(hps, lay.descSize);
}

// The time is measured with its steady digits, as it is drawn; the day
// marker after the value counts as part of it: the value alone says
// nothing of the day.
LONG QueryValueWidth(HPS hps, const PANELFONT& font, const WTDPANELINST* pInst, const MARKEDTEXT& value)
{
    const PANELTEXT& text = value.aText[0];
    const LONG cxText = text.puni == pInst->uniTime ? QuerySteadyTextWidth(hps, &font, text)
                                                     : QueryPanelTextWidth(hps, &font, text);
    return cxText + QueryPanelTextsWidth(hps, &font, value.aText + 1, value.cText - 1);
}

// The description column no wider than the peers' of the column, so that
// the separator stands at one place down the column.
void TakePeersColumn(const WTDPEERSIZES& peer, COMPACTLAYOUT* pLayout)
{
    if (peer.lTime > 0) pLayout->descW = std::clamp(peer.cxDesc, LONG(0), pLayout->descW);
}

void DrawValue(HPS hps, const PANELFONT& font, const COMPACTLAYOUT& lay, const RECTL& rcl, const WTDPANELINST* pInst,
               const PANELTEXT& value, LONG lBackground)
{
    if (!value.puni[0]) return;
    SetCharBoxSize(hps, lay.valueSize);
    const LONG x = lay.rclValue.xLeft + lay.margin;
    const LONG y = rcl.yBottom + lay.base + 1;
    const LONG lColour = GpiQueryColor(hps);
    if (pInst->flState & WTDS_TRAVEL) GpiSetColor(hps, TravelTimeColour(lBackground));
    if (value.puni == pInst->uniTime)
        DrawSteadyText(hps, &font, x, y, &lay.rclValue, value);
    else
        DrawPanelText(hps, &font, x, y, &lay.rclValue, value.puni, value.psz);
    DrawDayMarker(hps, &font, &lay.rclValue, pInst);
    GpiSetColor(hps, lColour);
}

bool SameRect(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

}  // namespace

COMPACTLAYOUT SizeCompactPanel(const RECTL* prcl, UCHAR bDescWidth)
{
    COMPACTLAYOUT lay = {};
    const LONG w = prcl->xRight - prcl->xLeft;
    const LONG h = prcl->yTop - prcl->yBottom;
    lay.descW = bDescWidth ? LONG(bDescWidth) * w / 100 : w * kDefaultDescWidth / 100;
    lay.size = (h / 5) * 4;
    // As tall as the texts' capitals, within the row.
    lay.cxySymbol = std::min(lay.size * 4 / 5, h - 2 * kGlyphRowGap);
    lay.xSymbol = prcl->xRight - kGlyphEdge - lay.cxySymbol;
    lay.valueSize = lay.size;
    lay.descSize = lay.size;
    lay.fSymbolColumn = lay.cxySymbol >= GLYPH_MIN_SIZE;
    return lay;
}

void PlaceCompactPanel(const RECTL* prcl, const FONTMETRICS* pfm, COMPACTLAYOUT* pLayout)
{
    const RECTL& r = *prcl;
    COMPACTLAYOUT& lay = *pLayout;
    const LONG h = r.yTop - r.yBottom;
    lay.base = std::max(h / 2 - pfm->lEmHeight / 2, pfm->lMaxDescender + 1);
    lay.margin = std::max(pfm->lEmInc / 2, LONG(6));
    PlaceColumns(r, &lay);
}

void PaintCompactPanel(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG, LONG lBorder,
                       WTDPANELINST* pInst)
{
    const RECTL& r = *prcl;
    COMPACTLAYOUT lay = SizeCompactPanel(prcl, pInst->bDescWidth);
    PANELFONT font;
    if (!CreatePanelFont(hwnd, hps, lay.size, &font)) return;
    PlaceCompactPanel(prcl, &font.fm, &lay);
    TakePeersColumn(pInst->peerSizes, &lay);
    const PANELTEXT value = ShownValue(pInst);
    const MARKEDTEXT marked = WithDayMarker(value, pInst);
    const LONG lPeerTime = pInst->peerSizes.lTime;
    const LONG lStart = value.puni == pInst->uniTime && lPeerTime > 0 ? std::min(lay.size, lPeerTime) : lay.size;
    FitValue(hps, font, r, pInst, lStart, [&] { return QueryValueWidth(hps, font, pInst, marked); }, &lay);
    // A tick or a click repaints only the old value area; a value that moved
    // the columns needs the description and the separator drawn anew.
    const bool fPaintedBefore = pInst->rclTime.yTop > pInst->rclTime.yBottom;
    if (fPaintedBefore && !SameRect(pInst->rclTime, lay.rclValue)) WinInvalidateRect(hwnd, nullptr, FALSE);
    pInst->rclDesc = lay.rclDesc;
    pInst->rclTime = lay.rclValue;
    pInst->rclAlt = lay.rclValue;

    GpiSetTextAlignment(hps, TA_LEFT, TA_BASE);
    WinFillRect(hps, prcl, lBackground);
    pInst->rclSymbol = {};
    if ((pInst->flFlags & WTDF_COORDS) && lay.fSymbolColumn) DrawDayNightSymbol(hps, lay, r, pInst);
    const LONG cxMarker = DrawTravelMarker(hps, &font, r.xLeft + lay.descW - lay.margin / 2, r.yBottom + lay.base + 1,
                                           &lay.rclDesc, lBackground, pInst);
    if (pInst->uniDesc[0])
        DrawPanelTextCut(hps, &font, r.xLeft + lay.margin, r.yBottom + lay.base + 1, &lay.rclDesc,
                         {pInst->uniDesc, pInst->szDesc}, lay.descW - lay.margin - lay.margin / 2 - cxMarker,
                         pInst->uconv);
    DrawValue(hps, font, lay, r, pInst, value, lBackground);
    if (value.puni == pInst->uniTime && value.puni[0])
        NoteTimeMarks(hwnd, hps, &font, lay.valueSize, lay.rclValue.xLeft + lay.margin, &lay.rclValue, value,
                      &pInst->timeMarks);
    else
        ForgetTimeMarks(&pInst->timeMarks);
    // Without a description column there is nothing to separate.
    const LONG xSeparator = r.xLeft + lay.descW;
    if (lay.descW > 0)
        DrawSeparatorLine(hps, QuerySeparatorColour(hwnd, lBorder), xSeparator, r.yBottom, xSeparator, r.yTop);
    ReleasePanelFonts(hps);
}

BOOL FitCompactPanel(HWND hwnd, HPS hps, const RECTL* prcl, const WTDPANELINST* pInst, WTDFIT* pFit)
{
    COMPACTLAYOUT lay = SizeCompactPanel(prcl, pInst->bDescWidth);
    PANELFONT font;
    if (!CreatePanelFont(hwnd, hps, lay.size, &font)) return FALSE;
    PlaceCompactPanel(prcl, &font.fm, &lay);
    NoteFitShape(hps, &font, lay.size, pInst, &pFit->shape);
    // The widest time the format gives, so that the sizes stay from one
    // hour to the next.
    DAYMARKROOM room;
    const MARKEDTEXT marked = WithDayMarkerRoom(hps, &font, {pInst->uniTime, pInst->szTime}, pInst, &room);
    FitValue(hps, font, *prcl, pInst, lay.size,
             [&] {
                 return QueryWidestTimeWidth(hps, &font, pInst) +
                        QueryPanelTextsWidth(hps, &font, marked.aText + 1, marked.cText - 1);
             },
             &lay);
    pFit->sizes = {lay.valueSize, 0, lay.descW};
    ReleasePanelFonts(hps);
    return TRUE;
}
