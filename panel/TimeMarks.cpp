#include "panel/TimeMarks.h"

#include <algorithm>

#include "panel/SteadyDigits.h"

namespace {

bool OnlyDigitsDiffer(const UniChar* a, const UniChar* b, ULONG cUnits)
{
    for (ULONG i = 0; i < cUnits; ++i)
        if (a[i] != b[i] && !(DigitValue(a[i]) >= 0 && DigitValue(b[i]) >= 0)) return false;
    return true;
}

bool SameBand(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

}  // namespace

void NoteTimeMarks(HWND hwnd, HPS hps, const PANELFONT* pFont, LONG lSize, LONG xLeft, const RECTL* prclBand,
                   const PANELTEXT& time, WTDTIMEMARKS* pMarks)
{
    WTDTIMEMARKS& m = *pMarks;
    STEADYTEXT lay;
    const bool fLaidOut = LayOutSteadyText(hps, pFont, time, &lay);
    const bool fSamePlace = fLaidOut && m.fValid && lay.cUnits == m.cUnits && m.fUnicode == pFont->fUnicode &&
                            m.lSize == lSize && m.xLeft == xLeft && SameBand(m.rclBand, *prclBand) &&
                            std::equal(lay.ax, lay.ax + lay.cUnits + 1, m.ax);
    if (m.fPartialPending && !fSamePlace) WinInvalidateRect(hwnd, prclBand, FALSE);
    m.fPartialPending = FALSE;
    if (!fLaidOut) {
        m.fValid = FALSE;
        return;
    }
    m.fValid = TRUE;
    // Steady digits keep their cells whatever the digits are.
    m.fTabular = TRUE;
    m.fUnicode = pFont->fUnicode;
    m.lSize = lSize;
    m.xLeft = xLeft;
    m.rclBand = *prclBand;
    m.cUnits = lay.cUnits;
    std::copy(lay.aUnit, lay.aUnit + lay.cUnits + 1, m.aUnit);
    std::copy(lay.ax, lay.ax + lay.cUnits + 1, m.ax);
}

void ForgetTimeMarks(WTDTIMEMARKS* pMarks)
{
    pMarks->fValid = FALSE;
    pMarks->fPartialPending = FALSE;
}

BOOL QueryTimeChangeBox(WTDTIMEMARKS* pMarks, const PANELTEXT& time, RECTL* prcl)
{
    WTDTIMEMARKS& m = *pMarks;
    if (!m.fValid || !m.fTabular) return FALSE;
    UniChar aUnit[WTD_TIME_UNITS + 1];
    if (QueryDrawnUnits(m.fUnicode, time, aUnit) != m.cUnits || !OnlyDigitsDiffer(m.aUnit, aUnit, m.cUnits)) return FALSE;
    ULONG first = m.cUnits, end = 0;
    for (ULONG i = 0; i < m.cUnits; ++i)
        if (aUnit[i] != m.aUnit[i]) {
            first = std::min(first, i);
            end = i + 1;
        }
    if (first == m.cUnits) {
        *prcl = RECTL{0, 0, 0, 0};
        return TRUE;
    }
    // Antialiasing and the glyphs' bearings reach a little past their advances.
    const LONG pad = m.lSize / 5 + PANEL_TEXT_EDGE;
    const RECTL& band = m.rclBand;
    *prcl = RECTL{std::max(band.xLeft, m.xLeft + m.ax[first] - pad), band.yBottom,
                  std::min(band.xRight, m.xLeft + m.ax[end] + pad), band.yTop};
    m.fPartialPending = TRUE;
    return TRUE;
}
