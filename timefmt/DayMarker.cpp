#include "timefmt/DayMarker.h"

#include <cstring>

#include "record/Calendar.h"
#include "record/PanelZone.h"

namespace {

constexpr UniChar kMinusSign = 0x2212;

// The zeros of the decimal digit sets a locale's dates are written in, each
// followed by its nine other digits.
constexpr UniChar kDigitZeros[] = {0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66,
                                   0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x17E0,
                                   0x1810, 0xFF10};

// The zero of the first digit in the text; '0' when there is none.
UniChar DigitZeroOf(const UniChar* puni)
{
    for (; puni && *puni; ++puni)
        for (UniChar zero : kDigitZeros)
            if (*puni >= zero && *puni <= zero + 9) return zero;
    return u'0';
}

int64_t DayNumber(const struct tm& t)
{
    return DaysFromCivil(int64_t(t.tm_year) + 1900, t.tm_mon + 1, t.tm_mday);
}

// The 8-bit form has no minus sign in most code pages; a hyphen stands in.
void MarkerToDisplay(WTDPANELINST* pInst)
{
    UniChar uni[16];
    std::memcpy(uni, pInst->uniDayMark, sizeof uni);
    for (UniChar& u : uni)
        if (u == kMinusSign) u = u'-';
    if (!pInst->uconv || UniStrFromUcs(pInst->uconv, pInst->szDayMark, uni, sizeof pInst->szDayMark) != ULS_SUCCESS)
        pInst->szDayMark[0] = '\0';
}

}  // namespace

LONG DayOffset(const struct tm& clock, const struct tm& local)
{
    return static_cast<LONG>(DayNumber(clock) - DayNumber(local));
}

void FormatDayMarker(LONG lDays, const UniChar* puniDigitsFrom, UniChar* puni, size_t cch)
{
    if (!puni || cch == 0) return;
    puni[0] = 0;
    if (lDays == 0) return;
    const UniChar zero = DigitZeroOf(puniDigitsFrom);
    UniChar digits[12];
    size_t n = 0;
    for (unsigned long v = lDays < 0 ? 0UL - static_cast<unsigned long>(lDays) : static_cast<unsigned long>(lDays);
         v; v /= 10)
        digits[n++] = static_cast<UniChar>(zero + v % 10);
    size_t k = 0;
    if (k + 1 < cch) puni[k++] = lDays < 0 ? kMinusSign : u'+';
    while (n > 0 && k + 1 < cch) puni[k++] = digits[--n];
    puni[k] = 0;
}

BOOL UpdateDayMarker(WTDPANELINST* pInst, const struct tm& local)
{
    struct tm home = {};
    LONG lDays = 0;
    if (pInst->fDayMark && PanelHomeTime(pInst, pInst->dLastTime, &home)) lDays = DayOffset(local, home);
    UniChar uni[16] = {};
    FormatDayMarker(lDays, pInst->uniDate, uni, 16);
    pInst->lDayOffset = lDays;
    if (std::memcmp(uni, pInst->uniDayMark, sizeof uni) == 0) return FALSE;
    std::memcpy(pInst->uniDayMark, uni, sizeof uni);
    MarkerToDisplay(pInst);
    return TRUE;
}
