#include "panel/LargePainter.h"

#include <algorithm>

#include "panel/FontMatcher.h"
#include "panel/PaintHelpers.h"
#include "panel/SteadyDigits.h"
#include "panel/TimeMarks.h"
#include "timefmt/Glyphs.h"
#include "timefmt/SunTimes.h"

namespace {

constexpr LONG kSymbolInset = 40;  // from the right edge to a day/night pointer
constexpr LONG kPointerHalf = 20;  // half of a pointer's height
constexpr LONG kGlyphGap = 6;      // the least room between a mark and a text or a band

// The sun-time marks grow with the band's text: the half sun as tall as its
// lower-case letters.
LONG SunMarkSize(LONG lTextSize)
{
    return std::max(lTextSize, LONG(GLYPH_MIN_SIZE));
}

// From a sun-time mark's left edge to its text, a quarter of the mark apart.
LONG SunMarkAdvance(LONG cxy)
{
    return cxy * 13 / 16 + std::max(kGlyphGap, cxy / 4);
}

// Draws the mark with its top-left at (x, yTop) and notes its box.
void DrawSunMark(HPS hps, void (*draw)(HPS, LONG), LONG cxy, LONG x, LONG yTop, RECTL* prclMark)
{
    const POINTL ptl = {x, yTop};
    GpiMove(hps, &ptl);
    draw(hps, cxy);
    *prclMark = {x, yTop - cxy + 1, x + cxy * 13 / 16 + 1, yTop + 1};
}

// The sunrise and sunset marks and texts side by side in the date band,
// both texts smaller when they would not fit it.
void DrawSunTimes(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, LONG lText, const RECTL& rcl,
                  WTDPANELINST* pInst)
{
    const PANELTEXT texts[] = {{pInst->uniSunrise, pInst->szSunrise}, {pInst->uniSunset, pInst->szSunset}};
    const LONG cxTexts = rcl.xRight - rcl.xLeft - 5 * lay.margin - 2 * SunMarkAdvance(SunMarkSize(lText));
    const LONG size = FitCharBox(hps, &font, lText, PANEL_MIN_TEXT_SIZE, cxTexts, texts, 2);
    const LONG cxy = SunMarkSize(size);
    // The horizon half the x-height above the baseline, as the 16-pixel
    // marks stood; the sunset's lies higher by its place in the mark.
    const LONG yText = rcl.yBottom + lay.base;
    const LONG yMark = yText + font.fm.lXHeight / 2 - 1 + (cxy * 9 + 8) / 16;
    LONG x = rcl.xLeft + lay.margin;
    DrawSunMark(hps, DrawSunriseShape, cxy, x, yMark, &pInst->rclSunMarks[0]);
    DrawPanelText(hps, &font, x + SunMarkAdvance(cxy), yText, &lay.rclAlt, pInst->uniSunrise, pInst->szSunrise);
    POINTL ptl;
    GpiQueryCurrentPosition(hps, &ptl);
    x = ptl.x + 3 * lay.margin;
    DrawSunMark(hps, DrawSunsetShape, cxy, x, yMark, &pInst->rclSunMarks[1]);
    DrawPanelText(hps, &font, x + SunMarkAdvance(cxy), yText, &lay.rclAlt, pInst->uniSunset, pInst->szSunset);
}

LONG DateBandWidth(const LARGELAYOUT& lay, const RECTL& rcl)
{
    return rcl.xRight - rcl.xLeft - 2 * lay.margin;
}

// The date at the band's margin with the day marker after it, both smaller
// when they would not fit the band; at most lDate.
void DrawDate(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, LONG lDate, const RECTL& rcl,
              const WTDPANELINST* pInst)
{
    const MARKEDTEXT date = WithDayMarker({pInst->uniDate, pInst->szDate}, pInst);
    FitCharBox(hps, &font, lDate, PANEL_MIN_TEXT_SIZE, DateBandWidth(lay, rcl), date.aText, date.cText);
    DrawPanelText(hps, &font, rcl.xLeft + lay.margin, rcl.yBottom + lay.base, &lay.rclAlt, pInst->uniDate,
                  pInst->szDate);
    DrawDayMarker(hps, &font, &lay.rclAlt, pInst);
}

HPOINTER DayNightPointer(const WTDPANELINST* pInst)
{
    return IsDaytime(pInst) ? pInst->hptrDay : pInst->hptrNight;
}

// The mark as tall as the time's digits, about three quarters of its character
// box, and clear of the bands above and below.
LONG WantedSymbolSize(const LARGELAYOUT& lay, LONG lTime)
{
    return std::min(lTime * 3 / 4, lay.midh - 2 * kGlyphGap);
}

// Where the time stands: the x of its centre, and whether the day/night
// symbol keeps its place beside it.
struct TIMEPLACE {
    LONG x;
    BOOL fSymbol;
    LONG size;       // the character box
    LONG cx;         // the advance
    LONG cxySymbol;  // the day/night mark's size
};

void DrawDayNightSymbol(HPS hps, const LARGELAYOUT& lay, const RECTL& rcl, const TIMEPLACE& place, WTDPANELINST* pInst)
{
    const LONG yMiddle = rcl.yBottom + lay.q + 1 + lay.midh / 2;
    if (const HPOINTER hptr = DayNightPointer(pInst)) {
        WinDrawPointer(hps, rcl.xRight - kSymbolInset, yMiddle - kPointerHalf, hptr, DP_NORMAL);
        return;
    }
    const LONG cxy = place.cxySymbol;
    const POINTL ptl = {rcl.xRight - lay.margin - cxy, yMiddle + cxy / 2};
    pInst->rclSymbol = {ptl.x, ptl.y - cxy + 1, ptl.x + cxy, ptl.y + 1};
    // A tick repaints only digits; the shapes cost more than they do.
    if (GpiRectVisible(hps, &pInst->rclSymbol) == RVIS_INVISIBLE) return;
    GpiMove(hps, &ptl);
    if (IsDaytime(pInst))
        DrawSunShape(hps, cxy, GLYPH_SHADE_LARGE);
    else
        DrawMoonShape(hps, cxy, GLYPH_SHADE_LARGE, PanelMoonPhase(pInst), IsSouthOfEquator(pInst));
}

// The time and its mark shrink together, so that the mark stays as tall as
// the digits, as it is at the time's full size; down to the least that
// reads. Sets the character box and answers the mark's size.
LONG FitTimeWithSymbol(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, LONG lStart, LONG lKeep, LONG cxArea,
                       const std::function<LONG()>& queryWidest)
{
    SetCharBoxSize(hps, lStart);
    const double ratio = double(WantedSymbolSize(lay, lStart)) / double(std::max(queryWidest(), LONG(1)));
    const auto symbolBeside = [&](LONG cxTime) { return std::max(LONG(cxTime * ratio), LONG(GLYPH_MIN_SIZE)); };
    FitCharBoxTo(hps, &font, lStart, lKeep, cxArea, [&] {
        const LONG cx = queryWidest();
        return cx + kGlyphGap + symbolBeside(cx);
    });
    return symbolBeside(queryWidest());
}

// Sets the time's character box and finds its place. lStart (a third of the
// panel's height, or what its peers allow), or less when the time would not
// fit the width left to it: a clock whose digits are cut off or covered
// cannot be read. Beside the symbol it
// shrinks down to half the size of the other texts; below that the symbol gives
// way and the time has its whole area. It stays centred unless the symbol
// pushes it left. Bitmap faces come in fixed sizes and keep theirs.
TIMEPLACE FitTime(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, LONG lStart, const RECTL& rcl,
                  const WTDPANELINST* pInst)
{
    // Fitted to the widest time the format gives, so that the size and the
    // symbol's place stay from one hour to the next.
    const auto queryWidest = [&] { return QueryWidestTimeWidth(hps, &font, pInst); };
    const RECTL& t = lay.rclTime;
    TIMEPLACE place = {0, (pInst->flFlags & WTDF_COORDS) != 0 && WantedSymbolSize(lay, lStart) >= GLYPH_MIN_SIZE,
                       lStart, 0, 0};
    LONG xRight = t.xRight;
    if (place.fSymbol) {
        const LONG lKeep = std::max(lay.size1 / 2, LONG(PANEL_MIN_TEXT_SIZE));
        LONG xBeside = rcl.xRight - kSymbolInset - lay.margin;
        if (!DayNightPointer(pInst)) {
            place.cxySymbol = FitTimeWithSymbol(hps, font, lay, lStart, lKeep, rcl.xRight - lay.margin - t.xLeft,
                                                queryWidest);
            xBeside = rcl.xRight - lay.margin - place.cxySymbol - kGlyphGap;
        }
        place.size = FitCharBoxTo(hps, &font, lStart, lKeep, xBeside - t.xLeft, queryWidest);
        if (queryWidest() + PANEL_TEXT_EDGE <= xBeside - t.xLeft)
            xRight = xBeside;
        else
            place.fSymbol = FALSE;
    }
    if (!place.fSymbol)
        place.size = FitCharBoxTo(hps, &font, lStart, PANEL_MIN_TEXT_SIZE, xRight - t.xLeft, queryWidest);
    const LONG cx = QuerySteadyTextWidth(hps, &font, {pInst->uniTime, pInst->szTime});
    place.cx = cx;
    const LONG xCentre = (t.xRight - t.xLeft) / 2 + t.xLeft;
    // The text's left end stands half its width, rounded down, before x.
    const LONG xEnd = xRight - PANEL_TEXT_EDGE;
    place.x = cx <= xEnd - t.xLeft ? std::min(xCentre, xEnd - (cx - cx / 2)) : (xRight - t.xLeft) / 2 + t.xLeft;
    return place;
}

void DrawTime(HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, const TIMEPLACE& place, LONG lBackground,
              const WTDPANELINST* pInst)
{
    GpiSetTextAlignment(hps, TA_LEFT, TA_HALF);
    const RECTL& r = lay.rclTime;
    const LONG lColour = GpiQueryColor(hps);
    if (pInst->flState & WTDS_TRAVEL) GpiSetColor(hps, TravelTimeColour(lBackground));
    DrawSteadyText(hps, &font, place.x - place.cx / 2, r.yBottom + lay.midh / 2, &r, {pInst->uniTime, pInst->szTime});
    GpiSetColor(hps, lColour);
}

// The time is the largest text of a panel: the other texts keep their size
// while the time has room, and shrink with it when it has not.
LONG TextSizeBeside(const LARGELAYOUT& lay, const PANELFONT& font, LONG lTime)
{
    if (font.lMatch == FONTMATCH_BITMAP) return lay.size1;
    return std::min(lay.size1, lTime);
}

// The time's starting size: a third of the height, or what the peers allow.
LONG TimeStart(const LARGELAYOUT& lay, const WTDPEERSIZES& peer)
{
    return peer.lTime > 0 ? std::min(lay.size2, peer.lTime) : lay.size2;
}

// Fonts selected for the time: font 2 of a bitmap face; without a second
// font the selection fails and font 1 stays.
void SelectTimeFont(HPS hps, const PANELFONT& font)
{
    if (font.lMatch == FONTMATCH_BITMAP) GpiSetCharSet(hps, 2);
}

void SelectTextFont(HPS hps, const PANELFONT& font, LONG lSize)
{
    if (font.lMatch == FONTMATCH_BITMAP) GpiSetCharSet(hps, 1);
    SetCharBoxSize(hps, lSize);
}

void NoteTime(HWND hwnd, HPS hps, const PANELFONT& font, const LARGELAYOUT& lay, const TIMEPLACE& place,
              WTDPANELINST* pInst)
{
    NoteTimeMarks(hwnd, hps, &font, place.size, place.x - place.cx / 2, &lay.rclTime, {pInst->uniTime, pInst->szTime},
                  &pInst->timeMarks);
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

void PaintLargePanel(HWND hwnd, HPS hps, const RECTL* prcl, LONG lBackground, LONG, LONG lBorder, WTDPANELINST* pInst)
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

    // The time's size first: the other texts take theirs from it.
    SelectTimeFont(hps, font);
    const TIMEPLACE place = FitTime(hps, font, lay, TimeStart(lay, pInst->peerSizes), r, pInst);
    const LONG lText = TextSizeBeside(lay, font, place.size);
    SelectTextFont(hps, font, lText);

    GpiSetTextAlignment(hps, TA_LEFT, TA_BASE);
    WinFillRect(hps, prcl, lBackground);
    pInst->rclSunMarks[0] = pInst->rclSunMarks[1] = {};
    const LONG cxMarker = DrawTravelMarker(hps, &font, r.xRight - lay.margin, r.yTop - lay.q + lay.base, &lay.rclDesc,
                                           lBackground, pInst);
    if (pInst->uniDesc[0])
        DrawPanelTextCut(hps, &font, r.xLeft + lay.margin, r.yTop - lay.q + lay.base, &lay.rclDesc,
                         {pInst->uniDesc, pInst->szDesc}, r.xRight - r.xLeft - 2 * lay.margin - cxMarker, pInst->uconv);
    if (pInst->uniDate[0]) {
        if (pInst->flState & WTDS_SUNTIMES)
            DrawSunTimes(hps, font, lay, lText, r, pInst);
        else
            DrawDate(hps, font, lay, pInst->peerSizes.lDate > 0 ? std::min(lText, pInst->peerSizes.lDate) : lText, r,
                     pInst);
    }
    SelectTimeFont(hps, font);
    SetCharBoxSize(hps, place.size);
    pInst->rclSymbol = {};
    if (place.fSymbol) DrawDayNightSymbol(hps, lay, r, place, pInst);
    if (pInst->uniTime[0]) {
        DrawTime(hps, font, lay, place, lBackground, pInst);
        NoteTime(hwnd, hps, font, lay, place, pInst);
    } else {
        ForgetTimeMarks(&pInst->timeMarks);
    }
    DrawSeparatorLine(hps, QuerySeparatorColour(hwnd, lBorder), r.xLeft, r.yTop - lay.q, r.xRight - 1, r.yTop - lay.q);
    ReleasePanelFonts(hps);
}

BOOL FitLargePanel(HWND hwnd, HPS hps, const RECTL* prcl, const WTDPANELINST* pInst, WTDFIT* pFit)
{
    LARGELAYOUT lay = SizeLargePanel(prcl);
    PANELFONT font;
    if (!CreatePanelFont(hwnd, hps, lay.size1, &font)) return FALSE;
    if (font.lMatch == FONTMATCH_BITMAP) CreateBitmapTimeFont(hps, &font, lay.size2);
    PlaceLargePanel(prcl, &font.fm, &lay);
    SelectTimeFont(hps, font);
    NoteFitShape(hps, &font, lay.size2, pInst, &pFit->shape);
    const TIMEPLACE place = FitTime(hps, font, lay, lay.size2, *prcl, pInst);
    const LONG lText = TextSizeBeside(lay, font, place.size);
    SelectTextFont(hps, font, lText);
    DAYMARKROOM room;
    const MARKEDTEXT date = WithDayMarkerRoom(hps, &font, {pInst->uniDate, pInst->szDate}, pInst, &room);
    pFit->sizes.lTime = place.size;
    pFit->sizes.lDate = FitCharBox(hps, &font, lText, PANEL_MIN_TEXT_SIZE, DateBandWidth(lay, *prcl), date.aText,
                                   date.cText);
    pFit->sizes.cxDesc = 0;
    ReleasePanelFonts(hps);
    return TRUE;
}
