#include "dialogs/Coordinates.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The longitude's sign lies within this many characters after the first.
constexpr size_t kSignSearch = 17;

// One part as degrees and minutes read with the field widths given, its
// marker set from the part's own sign, so "-00008" stays west of Greenwich.
BOOL ReadPart(PCSZ pszPart, PCSZ pszFormat, SHORT* psDegrees, UCHAR* pbMinutes, UCHAR* pbNegativeZero)
{
    int degrees = 0, minutes = 0;
    if (std::sscanf(pszPart, pszFormat, &degrees, &minutes) != 2) return FALSE;
    const COORDPART part = MakeCoordPart(pszPart[0] == '-', static_cast<USHORT>(std::abs(degrees)),
                                         static_cast<UCHAR>(minutes));
    *psDegrees = part.sDegrees;
    *pbMinutes = part.bMinutes;
    *pbNegativeZero = part.bNegativeZero;
    return TRUE;
}

// The first "+" or "-" among the kSignSearch characters after the first;
// nullptr when the text ends or none is there.
PCSZ LongitudeSign(PCSZ pszText)
{
    for (size_t i = 1; i <= kSignSearch && pszText[i]; ++i)
        if (pszText[i] == '+' || pszText[i] == '-') return pszText + i;
    return nullptr;
}

}  // namespace

void FormatCoordinates(const WTDCOORDS* pCoords, CHAR szOut[CCH_COORDTEXT])
{
    const WTDCOORDS& c = *pCoords;
    std::snprintf(szOut, CCH_COORDTEXT, "%c%02d%02d%c%03d%02d", IsCoordNegative(c.sLatDegrees, c.bLatSouth) ? '-' : '+',
                  std::abs(static_cast<int>(c.sLatDegrees)), c.bLatMinutes,
                  IsCoordNegative(c.sLongDegrees, c.bLongWest) ? '-' : '+', std::abs(static_cast<int>(c.sLongDegrees)),
                  c.bLongMinutes);
}

BOOL ParseCoordinates(PCSZ pszText, WTDCOORDS* pCoords)
{
    if (!pszText || !pszText[0]) return FALSE;
    if (pszText[0] != '+' && pszText[0] != '-') return FALSE;
    if (!ReadPart(pszText, "%3d%2d", &pCoords->sLatDegrees, &pCoords->bLatMinutes, &pCoords->bLatSouth)) return FALSE;
    PCSZ pszLong = LongitudeSign(pszText);
    if (!pszLong) return FALSE;
    return ReadPart(pszLong, "%4d%2d", &pCoords->sLongDegrees, &pCoords->bLongMinutes, &pCoords->bLongWest);
}
