#include "panel/FontMatcher.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

void TakeBitmapFont(const FONTMETRICS& fm, PFATTRS pfat)
{
    std::memcpy(pfat->szFacename, fm.szFacename, sizeof pfat->szFacename);
    pfat->szFacename[FACESIZE - 1] = '\0';
    pfat->lMatch = fm.lMatch;
    pfat->idRegistry = fm.idRegistry;
    pfat->lMaxBaselineExt = fm.lMaxBaselineExt;
    pfat->lAveCharWidth = fm.lAveCharWidth;
}

}  // namespace

LONG MatchFontMetrics(const FONTMETRICS* afm, LONG cFonts, PFATTRS pfat, LONG lSize)
{
    if (!afm || cFonts <= 0) return FONTMATCH_NONE;
    bool fOutline = false;
    bool fUnicode = false;
    const FONTMETRICS* pSmallest = nullptr;
    const FONTMETRICS* pTaken = nullptr;
    for (LONG i = 0; i < cFonts; ++i) {
        const FONTMETRICS& fm = afm[i];
        if (fm.fsDefn & FM_DEFN_OUTLINE) {
            fOutline = true;
            if (fm.fsType & FM_TYPE_UNICODE) fUnicode = true;
            continue;
        }
        // The first of equal sizes stays the smallest.
        if (!pSmallest || fm.lMaxBaselineExt < pSmallest->lMaxBaselineExt) pSmallest = &fm;
        if (fm.lMaxBaselineExt <= lSize && (!pTaken || fm.lMaxBaselineExt > pTaken->lMaxBaselineExt)) {
            pTaken = &fm;
            TakeBitmapFont(fm, pfat);
        }
    }
    if (!pTaken && !fOutline && pSmallest) TakeBitmapFont(*pSmallest, pfat);
    if (fUnicode) return FONTMATCH_UNICODE;
    return fOutline ? FONTMATCH_OUTLINE : FONTMATCH_BITMAP;
}

LONG MatchFont(HPS hps, PCSZ pszFacename, PFATTRS pfat, LONG lSize)
{
    LONG cWanted = 0;
    const LONG cFonts = GpiQueryFonts(hps, QF_PUBLIC, pszFacename, &cWanted, sizeof(FONTMETRICS), nullptr);
    if (cFonts <= 0) return FONTMATCH_NONE;
    std::unique_ptr<FONTMETRICS[]> afm(new (std::nothrow) FONTMETRICS[cFonts]());
    if (!afm) return FONTMATCH_NONE;
    LONG cCopied = cFonts;
    if (GpiQueryFonts(hps, QF_PUBLIC, pszFacename, &cCopied, sizeof(FONTMETRICS), afm.get()) == GPI_ALTERROR)
        return FONTMATCH_NONE;
    return MatchFontMetrics(afm.get(), std::min(cCopied, cFonts), pfat, lSize);
}
