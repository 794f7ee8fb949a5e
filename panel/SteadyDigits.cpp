#include "panel/SteadyDigits.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "record/PanelZone.h"
#include "timefmt/TextFormat.h"

namespace {

// The zero of every run of ten decimal digits in the BMP (Unicode's Nd).
constexpr UniChar kDigitZeros[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
};

UniChar ZeroOf(UniChar digit)
{
    return static_cast<UniChar>(digit - DigitValue(digit));
}

// The advance of the first cUnits units of a drawn form.
LONG UnitsWidth(HPS hps, const PANELFONT* pFont, const UniChar* aUnit, ULONG cUnits)
{
    POINTL box[TXTBOX_COUNT];
    if (pFont->fUnicode) {
        const auto* pch = reinterpret_cast<const CHAR*>(aUnit);
        return GpiQueryTextBox(hps, static_cast<LONG>(2 * cUnits), pch, TXTBOX_COUNT, box) ? box[TXTBOX_CONCAT].x : 0;
    }
    CHAR sz[WTD_TIME_UNITS + 1];
    for (ULONG i = 0; i < cUnits; ++i) sz[i] = static_cast<CHAR>(aUnit[i]);
    return GpiQueryTextBox(hps, static_cast<LONG>(cUnits), sz, TXTBOX_COUNT, box) ? box[TXTBOX_CONCAT].x : 0;
}

// The cell of a script's digits: the advance of its widest digit. A time
// rarely mixes scripts, so a few are kept per layout.
class DigitCells {
public:
    DigitCells(HPS hps, const PANELFONT* pFont) : hps_(hps), pFont_(pFont) {}
    LONG Of(UniChar digit)
    {
        const UniChar zero = ZeroOf(digit);
        for (int i = 0; i < count_; ++i)
            if (zero_[i] == zero) return cx_[i];
        LONG cx = 0;
        for (UniChar d = zero; d < zero + 10; ++d) cx = std::max(cx, UnitsWidth(hps_, pFont_, &d, 1));
        if (count_ < kKept) {
            zero_[count_] = zero;
            cx_[count_++] = cx;
        }
        return cx;
    }

private:
    static constexpr int kKept = 4;
    HPS hps_;
    const PANELFONT* pFont_;
    int count_ = 0;
    UniChar zero_[kKept] = {};
    LONG cx_[kKept] = {};
};

// One shape of the time: its digits made zeros, in both forms.
void MakeShape(const UniChar* puni, PCSZ psz, WTDTIMESHAPE* pShape)
{
    size_t i = 0;
    for (; puni[i] && i + 1 < sizeof pShape->uni / sizeof pShape->uni[0]; ++i)
        pShape->uni[i] = DigitValue(puni[i]) >= 0 ? ZeroOf(puni[i]) : puni[i];
    pShape->uni[i] = 0;
    for (i = 0; psz[i] && i + 1 < sizeof pShape->sz; ++i) pShape->sz[i] = psz[i] >= '0' && psz[i] <= '9' ? '0' : psz[i];
    pShape->sz[i] = '\0';
}

bool SameShape(const WTDTIMESHAPE& a, const WTDTIMESHAPE& b)
{
    return UniStrcmp(a.uni, b.uni) == 0 && std::strcmp(a.sz, b.sz) == 0;
}

// Keeps a new shape; when all places are taken, in place of the shortest
// when it is longer, since length is what a font cannot tell here.
void KeepShape(WTDPANELINST* p, const WTDTIMESHAPE& shape)
{
    for (ULONG i = 0; i < p->cTimeShapes; ++i)
        if (SameShape(p->timeShapes[i], shape)) return;
    if (p->cTimeShapes < WTD_TIME_SHAPES) {
        p->timeShapes[p->cTimeShapes++] = shape;
        return;
    }
    WTDTIMESHAPE* pShortest = p->timeShapes;
    for (ULONG i = 1; i < WTD_TIME_SHAPES; ++i)
        if (UniStrlen(p->timeShapes[i].uni) < UniStrlen(pShortest->uni)) pShortest = &p->timeShapes[i];
    if (UniStrlen(shape.uni) > UniStrlen(pShortest->uni)) *pShortest = shape;
}

}  // namespace

int DigitValue(UniChar unit)
{
    for (UniChar zero : kDigitZeros)
        if (unit >= zero && unit < zero + 10) return unit - zero;
    return -1;
}

ULONG QueryDrawnUnits(BOOL fUnicode, const PANELTEXT& text, UniChar aUnit[WTD_TIME_UNITS + 1])
{
    ULONG c = 0;
    for (; fUnicode ? text.puni[c] != 0 : text.psz[c] != '\0'; ++c) {
        if (c == WTD_TIME_UNITS) return WTD_NO_UNITS;
        const UniChar unit = fUnicode ? text.puni[c] : static_cast<unsigned char>(text.psz[c]);
        if (!fUnicode && unit >= 0x80) return WTD_NO_UNITS;
        aUnit[c] = unit;
    }
    aUnit[c] = 0;
    return c;
}

BOOL LayOutSteadyText(HPS hps, const PANELFONT* pFont, const PANELTEXT& text, STEADYTEXT* pLayout)
{
    STEADYTEXT& lay = *pLayout;
    lay.cUnits = QueryDrawnUnits(pFont->fUnicode, text, lay.aUnit);
    if (lay.cUnits == WTD_NO_UNITS) return FALSE;
    DigitCells cells(hps, pFont);
    // Where each unit's glyph goes, from the text's left end.
    LONG axDrawn[WTD_TIME_UNITS + 1];
    LONG x = 0;
    for (ULONG i = 0; i < lay.cUnits;) {
        if (DigitValue(lay.aUnit[i]) >= 0) {
            const LONG cxCell = cells.Of(lay.aUnit[i]);
            lay.ax[i] = x;
            axDrawn[i] = x + (cxCell - UnitsWidth(hps, pFont, &lay.aUnit[i], 1)) / 2;
            x += cxCell;
            ++i;
            continue;
        }
        // The other characters as one run, so that the font shapes and
        // kerns them as it would anyway.
        ULONG end = i;
        while (end < lay.cUnits && DigitValue(lay.aUnit[end]) < 0) ++end;
        const LONG xRun = x;
        for (ULONG j = i; j < end; ++j) {
            lay.ax[j] = xRun;
            axDrawn[j] = xRun;
        }
        x += UnitsWidth(hps, pFont, &lay.aUnit[i], end - i);
        i = end;
    }
    lay.ax[lay.cUnits] = x;
    axDrawn[lay.cUnits] = x;
    // A zero increment draws a character together with the ones after it.
    for (ULONG i = 0; i < lay.cUnits; ++i) lay.adx[i] = axDrawn[i + 1] - axDrawn[i];
    lay.xFirst = lay.cUnits ? axDrawn[0] : 0;
    return TRUE;
}

LONG QuerySteadyTextWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT& text)
{
    STEADYTEXT lay;
    return LayOutSteadyText(hps, pFont, text, &lay) ? lay.ax[lay.cUnits] : QueryPanelTextWidth(hps, pFont, text);
}

void DrawSteadyText(HPS hps, const PANELFONT* pFont, LONG x, LONG y, const RECTL* prclClip, const PANELTEXT& text)
{
    STEADYTEXT lay;
    if (!text.puni[0] || !LayOutSteadyText(hps, pFont, text, &lay)) {
        DrawPanelText(hps, pFont, x, y, prclClip, text.puni, text.psz);
        return;
    }
    const POINTL ptl = {x + lay.xFirst, y};
    if (pFont->fUnicode) {
        // UniChar in host order, which is the little-endian order of code page 1200 here.
        GpiCharStringPosAt(hps, &ptl, prclClip, CHS_CLIP | CHS_VECTOR, static_cast<LONG>(2 * lay.cUnits),
                           reinterpret_cast<const CHAR*>(text.puni), lay.adx);
    } else {
        GpiCharStringPosAt(hps, &ptl, prclClip, CHS_CLIP | CHS_VECTOR, static_cast<LONG>(lay.cUnits), text.psz,
                           lay.adx);
    }
}

void NoteTimeShapes(WTDPANELINST* p)
{
    p->cTimeShapes = 0;
    if (!p->locale) return;
    // A copy with its own texts, so that the panel's stay as they are.
    WTDPANELINST scratch = *p;
    // Every hour of a winter and a summer day, and the 15th of every month,
    // whose weekdays in 2001 are all seven: what a format's hours, suffixes,
    // zone names, weekdays and months can give.
    constexpr time_t kJanuary15 = 979516800;  // 2001-01-15 00:00 UTC
    constexpr time_t kJuly15 = 995155200;     // 2001-07-15 00:00 UTC
    constexpr time_t kHour = 3600, kDay = 86400;
    constexpr int kMonthStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    time_t samples[2 * 24 + 2 * 12];
    size_t n = 0;
    for (time_t day : {kJanuary15, kJuly15})
        for (time_t h = 0; h < 24; ++h) samples[n++] = day + h * kHour + kHour - 1;
    for (int start : kMonthStarts)
        for (time_t h : {11, 23}) samples[n++] = kJanuary15 + start * kDay + h * kHour + kHour - 1;
    for (time_t t : samples) {
        struct tm local;
        if (!PanelLocalTime(p, static_cast<double>(t), &local)) continue;
        scratch.uniTime[0] = 0;
        scratch.szTime[0] = '\0';
        FormatTimeText(&scratch, &local, scratch.uniTime, scratch.szTime);
        WTDTIMESHAPE shape;
        MakeShape(scratch.uniTime, scratch.szTime, &shape);
        if (shape.uni[0]) KeepShape(p, shape);
    }
}

LONG QueryWidestTimeWidth(HPS hps, const PANELFONT* pFont, const WTDPANELINST* pInst)
{
    LONG cx = QuerySteadyTextWidth(hps, pFont, {pInst->uniTime, pInst->szTime});
    for (ULONG i = 0; i < pInst->cTimeShapes; ++i)
        cx = std::max(cx, QuerySteadyTextWidth(hps, pFont, {pInst->timeShapes[i].uni, pInst->timeShapes[i].sz}));
    return cx;
}
