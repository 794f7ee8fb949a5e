#include "panel/PaintHelpers.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "panel/DisplayPanel.h"
#include "panel/FontMatcher.h"
#include "platform/win/pmext.h"
#include "timefmt/DayMarker.h"

namespace {

constexpr LONG kFontId = 1;
constexpr LONG kTimeFontId = 2;
constexpr USHORT kUnicodeCodePage = 1200;
constexpr ULONG kFontNameSizeMax = 36;
constexpr UniChar kEllipsis = 0x2026;
constexpr UniChar kSpace[] = {0x20, 0};
constexpr size_t kCutMax = 128;  // code units of the longest text a panel holds

// The face of a PP_FONTNAMESIZE value such as "9.WarpSans": the text after its
// first "."; false when the panel has no value of its own or it has no ".".
bool QueryOwnFace(HWND hwnd, CHAR szFace[FACESIZE])
{
    CHAR szNameSize[kFontNameSizeMax + 1] = {};
    const ULONG cb = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, kFontNameSizeMax, szNameSize, QPF_NOINHERIT);
    if (cb == 0) return false;
    const char* pDot = std::strchr(szNameSize, '.');
    if (!pDot) return false;
    std::strncpy(szFace, pDot + 1, FACESIZE - 1);
    szFace[FACESIZE - 1] = '\0';
    return true;
}

void ClearFontAttrs(FATTRS* pfat)
{
    std::memset(pfat, 0, sizeof *pfat);
    pfat->usRecordLength = sizeof(FATTRS);
    pfat->fsType = FATTR_TYPE_MBCS;
    pfat->fsFontUse = FATTR_FONTUSE_NOMIX;
}

// A text's first cUnits code units and an ellipsis, in both forms. The
// 8-bit form is made only with a conversion, and ends in three full stops,
// which every code page has; it stays empty when it cannot be converted.
struct CUTTEXT {
    UniChar uni[kCutMax + 2];
    CHAR sz[4 * kCutMax + 4];
    PANELTEXT Text() const { return {uni, sz}; }
};

void MakeCutText(const UniChar* puni, size_t cUnits, UconvObject uconv, CUTTEXT* pCut)
{
    // A surrogate pair stays whole.
    if (cUnits > 0 && puni[cUnits - 1] >= 0xD800 && puni[cUnits - 1] < 0xDC00) --cUnits;
    std::memcpy(pCut->uni, puni, cUnits * sizeof(UniChar));
    pCut->uni[cUnits] = 0;
    pCut->sz[0] = '\0';
    if (uconv) {
        if (UniStrFromUcs(uconv, pCut->sz, pCut->uni, sizeof pCut->sz - 3) == ULS_SUCCESS)
            std::strcat(pCut->sz, "...");
        else
            pCut->sz[0] = '\0';
    }
    pCut->uni[cUnits] = kEllipsis;
    pCut->uni[cUnits + 1] = 0;
}

}  // namespace

BOOL CreatePanelFont(HWND hwnd, HPS hps, LONG lSize, PANELFONT* pFont)
{
    std::memset(pFont, 0, sizeof *pFont);
    FATTRS fat;
    ClearFontAttrs(&fat);
    if (QueryOwnFace(hwnd, pFont->szFace)) {
        std::memcpy(fat.szFacename, pFont->szFace, FACESIZE);
        pFont->lMatch = MatchFont(hps, pFont->szFace, &fat, lSize);
        pFont->fUnicode = pFont->lMatch == FONTMATCH_UNICODE;
    }
    if (pFont->lMatch == FONTMATCH_NONE) {
        pFont->szFace[0] = '\0';
        ClearFontAttrs(&fat);
        std::strcpy(fat.szFacename, PANEL_FALLBACK_FACE);
        pFont->fUnicode = TRUE;
    }
    fat.usCodePage = pFont->fUnicode ? kUnicodeCodePage : 0;
    if (GpiCreateLogFont(hps, nullptr, kFontId, &fat) == GPI_ERROR) return FALSE;
    SetCharBoxSize(hps, lSize);
    GpiSetCharSet(hps, kFontId);
    // Without metrics the measures fall back to their minimums.
    if (!GpiQueryFontMetrics(hps, sizeof pFont->fm, &pFont->fm)) std::memset(&pFont->fm, 0, sizeof pFont->fm);
    return TRUE;
}

BOOL CreateBitmapTimeFont(HPS hps, const PANELFONT* pFont, LONG lSize)
{
    FATTRS fat;
    ClearFontAttrs(&fat);
    std::memcpy(fat.szFacename, pFont->szFace, FACESIZE);
    if (MatchFont(hps, pFont->szFace, &fat, lSize) != FONTMATCH_BITMAP) return FALSE;
    return GpiCreateLogFont(hps, nullptr, kTimeFontId, &fat) != GPI_ERROR;
}

void ReleasePanelFonts(HPS hps)
{
    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, kFontId);
    GpiDeleteSetId(hps, kTimeFontId);
}

void SetCharBoxSize(HPS hps, LONG lSize)
{
    const FIXED fx = MAKEFIXED(static_cast<USHORT>(lSize), 0);
    const SIZEF box = {fx, fx};
    GpiSetCharBox(hps, &box);
}

LONG QueryPanelTextWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT& text)
{
    POINTL box[TXTBOX_COUNT];
    const BOOL ok = pFont->fUnicode ? GpiQueryTextBox(hps, static_cast<LONG>(2 * UniStrlen(text.puni)),
                                                      reinterpret_cast<const CHAR*>(text.puni), TXTBOX_COUNT, box)
                                    : GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text.psz)), text.psz,
                                                      TXTBOX_COUNT, box);
    return ok ? box[TXTBOX_CONCAT].x : 0;
}

LONG FitCharBox(HPS hps, const PANELFONT* pFont, LONG lSize, LONG lMinSize, LONG cx, const PANELTEXT* aText,
                int cText)
{
    return FitCharBoxTo(hps, pFont, lSize, lMinSize, cx, [&] { return QueryPanelTextsWidth(hps, pFont, aText, cText); });
}

LONG FitCharBoxTo(HPS hps, const PANELFONT* pFont, LONG lSize, LONG lMinSize, LONG cx,
                  const std::function<LONG()>& queryWidth)
{
    SetCharBoxSize(hps, lSize);
    if (pFont->lMatch == FONTMATCH_BITMAP) return lSize;
    cx -= PANEL_TEXT_EDGE;
    const LONG needed = queryWidth();
    const LONG lFloor = std::min(lMinSize, lSize);
    if (needed <= cx || lSize <= lFloor) return lSize;
    // Widths grow about in proportion to the size; hinting rounds, so the
    // guess is checked and stepped down until the texts fit.
    LONG lFit = std::clamp<LONG>(lSize * std::max<LONG>(cx, 0) / needed, lFloor, lSize - 1);
    SetCharBoxSize(hps, lFit);
    while (lFit > lFloor && queryWidth() > cx) SetCharBoxSize(hps, --lFit);
    return lFit;
}

LONG QueryCutTextWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT& text, size_t cUnits, UconvObject uconv)
{
    const LONG cxWhole = QueryPanelTextWidth(hps, pFont, text);
    if (!pFont->fUnicode && !uconv) return cxWhole;
    CUTTEXT cut;
    MakeCutText(text.puni, std::min({cUnits, UniStrlen(text.puni), kCutMax}), pFont->fUnicode ? nullptr : uconv, &cut);
    return std::min(cxWhole, QueryPanelTextWidth(hps, pFont, cut.Text()));
}

void DrawPanelTextCut(HPS hps, const PANELFONT* pFont, LONG x, LONG y, const RECTL* prclClip, const PANELTEXT& text,
                      LONG cx, UconvObject uconv)
{
    if (QueryPanelTextWidth(hps, pFont, text) <= cx) {
        DrawPanelText(hps, pFont, x, y, prclClip, text.puni, text.psz);
        return;
    }
    if (!pFont->fUnicode && !uconv) {
        DrawPanelText(hps, pFont, x, y, prclClip, text.puni, text.psz);
        return;
    }
    // The longest beginning that fits with the ellipsis, by halving.
    const size_t cUnits = std::min(UniStrlen(text.puni), kCutMax);
    if (pFont->fUnicode) uconv = nullptr;
    CUTTEXT cut;
    size_t lo = 0, hi = cUnits;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        MakeCutText(text.puni, mid, uconv, &cut);
        if (QueryPanelTextWidth(hps, pFont, cut.Text()) <= cx)
            lo = mid;
        else
            hi = mid - 1;
    }
    MakeCutText(text.puni, lo, uconv, &cut);
    if (QueryPanelTextWidth(hps, pFont, cut.Text()) > cx) return;
    DrawPanelText(hps, pFont, x, y, prclClip, cut.uni, cut.sz);
}

void DrawPanelText(HPS hps, const PANELFONT* pFont, LONG x, LONG y, const RECTL* prclClip, const UniChar* puni,
                   PCSZ psz)
{
    const POINTL ptl = {x, y};
    if (!puni[0]) {
        GpiMove(hps, &ptl);
        return;
    }
    if (pFont->fUnicode) {
        // UniChar in host order, which is the little-endian order of code page 1200 here.
        const LONG cb = static_cast<LONG>(2 * UniStrlen(puni));
        GpiCharStringPosAt(hps, &ptl, prclClip, CHS_CLIP, cb, reinterpret_cast<const CHAR*>(puni), nullptr);
    } else {
        const LONG cb = static_cast<LONG>(std::strlen(psz));
        GpiCharStringPosAt(hps, &ptl, prclClip, CHS_CLIP, cb, psz, nullptr);
    }
}

LONG QueryPanelTextsWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT* aText, int cText)
{
    LONG cx = 0;
    for (int i = 0; i < cText; ++i) cx += QueryPanelTextWidth(hps, pFont, aText[i]);
    return cx;
}

MARKEDTEXT WithDayMarker(const PANELTEXT& text, const WTDPANELINST* pInst)
{
    MARKEDTEXT marked = {{text, {kSpace, " "}, {pInst->uniDayMark, pInst->szDayMark}}, 1};
    if (pInst->uniDayMark[0]) marked.cText = 3;
    return marked;
}

MARKEDTEXT WithDayMarkerRoom(HPS hps, const PANELFONT* pFont, const PANELTEXT& text, const WTDPANELINST* pInst,
                             DAYMARKROOM* pRoom)
{
    MARKEDTEXT marked = {{text, {kSpace, " "}, {pRoom->uni, pRoom->sz}}, 1};
    pRoom->uni[0] = 0;
    pRoom->sz[0] = '\0';
    if (!pInst->fDayMark || !pInst->pHomeZone) return marked;
    LONG cxWidest = -1;
    for (LONG lDays : {1L, -1L}) {
        DAYMARKROOM candidate = {};
        FormatDayMarker(lDays, pInst->uniDate, candidate.uni, 16);
        // As the marker's 8-bit form has it: a hyphen for the minus sign.
        UniChar uniDisplay[16];
        std::copy(candidate.uni, candidate.uni + 16, uniDisplay);
        for (UniChar& u : uniDisplay)
            if (u == 0x2212) u = u'-';
        if (!pInst->uconv || UniStrFromUcs(pInst->uconv, candidate.sz, uniDisplay, sizeof candidate.sz) != ULS_SUCCESS)
            candidate.sz[0] = '\0';
        const LONG cx = QueryPanelTextWidth(hps, pFont, {candidate.uni, candidate.sz});
        if (cx > cxWidest) {
            cxWidest = cx;
            *pRoom = candidate;
        }
    }
    marked.cText = 3;
    return marked;
}

void DrawDayMarker(HPS hps, const PANELFONT* pFont, const RECTL* prclClip, const WTDPANELINST* pInst)
{
    if (!pInst->uniDayMark[0]) return;
    POINTL ptl;
    GpiQueryCurrentPosition(hps, &ptl);
    const LONG cxSpace = QueryPanelTextWidth(hps, pFont, {kSpace, " "});
    DrawPanelText(hps, pFont, ptl.x + cxSpace, ptl.y, prclClip, pInst->uniDayMark, pInst->szDayMark);
}

LONG QueryPanelColour(HWND hwnd, ULONG idRgb, ULONG idIndex, ULONG fs, LONG lDefault)
{
    LONG lColour = lDefault;
    WinQueryPresParamColor(hwnd, idRgb, idIndex, fs, &lColour);
    return lColour;
}

LONG QuerySeparatorColour(HWND hwnd, LONG lBorder)
{
    return QueryPanelColour(hwnd, PP_SEPARATORCOLOR, 0, QPF_NOINHERIT, lBorder);
}

void DrawPanelLine(HPS hps, LONG x, LONG y, LONG x2, LONG y2)
{
    const POINTL from = {x, y};
    const POINTL to = {x2, y2};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

void DrawSeparatorLine(HPS hps, LONG lColour, LONG x, LONG y, LONG x2, LONG y2)
{
    GpiSetColor(hps, lColour);
    DrawPanelLine(hps, x, y, x2, y2);
}

LONG TravelTimeColour(LONG lBackground)
{
    const LONG r = (lBackground >> 16) & 0xFF, g = (lBackground >> 8) & 0xFF, b = lBackground & 0xFF;
    // Rec. 601 luma, in thousandths.
    const LONG luma = (299 * r + 587 * g + 114 * b) / 255;
    return luma > 500 ? 0xB34700 : 0xFFB84D;
}

LONG DrawTravelMarker(HPS hps, const PANELFONT* pFont, LONG xRight, LONG y, const RECTL* prclClip, LONG lBackground,
                      const WTDPANELINST* pInst)
{
    if (!(pInst->flState & WTDS_TRAVEL) || !pInst->uniTravel[0]) return 0;
    const PANELTEXT marker = {pInst->uniTravel, pInst->szTravel};
    const LONG cx = QueryPanelTextWidth(hps, pFont, marker);
    const LONG lColour = GpiQueryColor(hps);
    GpiSetColor(hps, TravelTimeColour(lBackground));
    DrawPanelText(hps, pFont, xRight - cx, y, prclClip, marker.puni, marker.psz);
    GpiSetColor(hps, lColour);
    return cx + pFont->fm.lAveCharWidth;
}
