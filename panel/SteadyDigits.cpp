#include "panel/SteadyDigits.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <list>
#include <vector>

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

// The advances a layout needs, each measured once per font and size: the
// digits of the few scripts a time uses, and the runs between them, which
// repeat (":"). A tick paints again and again with the same few fonts.
class Advances {
public:
    Advances(HPS hps, const PANELFONT* pFont) : hps_(hps), pFont_(pFont), entry_(EntryFor(hps, pFont)) {}

    // The cell of a digit's script: the advance of its widest digit.
    LONG Cell(UniChar digit) { return Script(digit).cxCell; }
    LONG Digit(UniChar digit) { return Script(digit).cx[DigitValue(digit)]; }

    LONG Run(const UniChar* aUnit, ULONG cUnits)
    {
        for (const RUN& run : entry_.runs)
            if (run.cUnits == cUnits && std::equal(aUnit, aUnit + cUnits, run.aUnit)) return run.cx;
        const LONG cx = UnitsWidth(hps_, pFont_, aUnit, cUnits);
        if (entry_.runs.size() < kRunsKept && cUnits <= kRunUnits) {
            RUN run = {{}, cUnits, cx};
            std::copy(aUnit, aUnit + cUnits, run.aUnit);
            entry_.runs.push_back(run);
        }
        return cx;
    }

private:
    struct SCRIPT {
        UniChar zero;
        LONG cx[10];
        LONG cxCell;
    };
    static constexpr size_t kRunsKept = 16, kRunUnits = 16, kFontsKept = 16;
    struct RUN {
        UniChar aUnit[kRunUnits];
        ULONG cUnits;
        LONG cx;
    };
    // A font at one size, as its metrics tell it apart.
    struct KEY {
        CHAR szFacename[FACESIZE];
        LONG lMatch, lEmHeight, lAveCharWidth, lMaxBaselineExt;
        BOOL fUnicode;
        bool operator==(const KEY& o) const
        {
            return std::strcmp(szFacename, o.szFacename) == 0 && lMatch == o.lMatch && lEmHeight == o.lEmHeight &&
                   lAveCharWidth == o.lAveCharWidth && lMaxBaselineExt == o.lMaxBaselineExt &&
                   fUnicode == o.fUnicode;
        }
    };
    struct ENTRY {
        KEY key;
        std::vector<SCRIPT> scripts;
        std::vector<RUN> runs;
    };

    static ENTRY& EntryFor(HPS hps, const PANELFONT* pFont)
    {
        // A list, so that an entry stays where it is while others come and go.
        static std::list<ENTRY> entries;
        static ENTRY unkeyed;
        FONTMETRICS fm;
        if (!GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
            unkeyed = ENTRY{};
            return unkeyed;
        }
        KEY key = {{}, fm.lMatch, fm.lEmHeight, fm.lAveCharWidth, fm.lMaxBaselineExt, pFont->fUnicode};
        std::memcpy(key.szFacename, fm.szFacename, FACESIZE);
        key.szFacename[FACESIZE - 1] = '\0';
        // The latest in front, so that the oldest goes first.
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->key == key) {
                entries.splice(entries.begin(), entries, it);
                return entries.front();
            }
        if (entries.size() == kFontsKept) entries.pop_back();
        entries.push_front(ENTRY{key, {}, {}});
        return entries.front();
    }

    const SCRIPT& Script(UniChar digit)
    {
        const UniChar zero = ZeroOf(digit);
        for (const SCRIPT& script : entry_.scripts)
            if (script.zero == zero) return script;
        SCRIPT script = {zero, {}, 0};
        for (int i = 0; i < 10; ++i) {
            const UniChar d = static_cast<UniChar>(zero + i);
            script.cx[i] = UnitsWidth(hps_, pFont_, &d, 1);
            script.cxCell = std::max(script.cxCell, script.cx[i]);
        }
        entry_.scripts.push_back(script);
        return entry_.scripts.back();
    }

    HPS hps_;
    const PANELFONT* pFont_;
    ENTRY& entry_;
};

BOOL LayOut(Advances& advances, const PANELFONT* pFont, const PANELTEXT& text, STEADYTEXT* pLayout)
{
    STEADYTEXT& lay = *pLayout;
    lay.cUnits = QueryDrawnUnits(pFont->fUnicode, text, lay.aUnit);
    if (lay.cUnits == WTD_NO_UNITS) return FALSE;
    // Where each unit's glyph goes, from the text's left end.
    LONG axDrawn[WTD_TIME_UNITS + 1];
    LONG x = 0;
    for (ULONG i = 0; i < lay.cUnits;) {
        if (DigitValue(lay.aUnit[i]) >= 0) {
            const LONG cxCell = advances.Cell(lay.aUnit[i]);
            lay.ax[i] = x;
            axDrawn[i] = x + (cxCell - advances.Digit(lay.aUnit[i])) / 2;
            x += cxCell;
            ++i;
            continue;
        }
        // The other characters as one run, so that the font shapes and
        // kerns them as it would anyway.
        ULONG end = i;
        while (end < lay.cUnits && DigitValue(lay.aUnit[end]) < 0) ++end;
        for (ULONG j = i; j < end; ++j) {
            lay.ax[j] = x;
            axDrawn[j] = x;
        }
        x += advances.Run(&lay.aUnit[i], end - i);
        i = end;
    }
    lay.ax[lay.cUnits] = x;
    axDrawn[lay.cUnits] = x;
    // A zero increment draws a character together with the ones after it.
    for (ULONG i = 0; i < lay.cUnits; ++i) lay.adx[i] = axDrawn[i + 1] - axDrawn[i];
    lay.xFirst = lay.cUnits ? axDrawn[0] : 0;
    return TRUE;
}

LONG SteadyWidth(HPS hps, Advances& advances, const PANELFONT* pFont, const PANELTEXT& text)
{
    STEADYTEXT lay;
    return LayOut(advances, pFont, text, &lay) ? lay.ax[lay.cUnits] : QueryPanelTextWidth(hps, pFont, text);
}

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
    Advances advances(hps, pFont);
    return LayOut(advances, pFont, text, pLayout);
}

LONG QuerySteadyTextWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT& text)
{
    Advances advances(hps, pFont);
    return SteadyWidth(hps, advances, pFont, text);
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
    Advances advances(hps, pFont);
    LONG cx = SteadyWidth(hps, advances, pFont, {pInst->uniTime, pInst->szTime});
    for (ULONG i = 0; i < pInst->cTimeShapes; ++i)
        cx = std::max(cx, SteadyWidth(hps, advances, pFont, {pInst->timeShapes[i].uni, pInst->timeShapes[i].sz}));
    return cx;
}

void NoteFitShape(HPS hps, const PANELFONT* pFont, LONG lRefSize, const WTDPANELINST* pInst, WTDFITSHAPE* pShape)
{
    std::memset(pShape, 0, sizeof *pShape);
    std::memcpy(pShape->szFace, pFont->szFace, sizeof pShape->szFace);
    pShape->flView = pInst->flFlags & (WTDF_COMPACT | WTDF_COORDS);
    SetCharBoxSize(hps, lRefSize);
    pShape->cxWidestTime = QueryWidestTimeWidth(hps, pFont, pInst);
    pShape->flDateStyle = pInst->flFlags & (WTDF_DATE_SYSTEM | WTDF_DATE_ALT | WTDF_DATE_CUSTOM);
    // The national date is composed, not formatted.
    if (!(pInst->flFlags & WTDF_DATE_SYSTEM))
        std::copy(pInst->uniDateFormat, pInst->uniDateFormat + 64, pShape->uniDateFormat);
}
