#include "timefmt/FormatCodes.h"

#include <ctime>

namespace {

bool IsFlag(UniChar c)
{
    return c == '_' || c == '-' || c == '0' || c == '^' || c == '#';
}

bool IsDigit(UniChar c)
{
    return c >= '0' && c <= '9';
}

// A conversion as it stands at the "%" at puni: flags, then a width, then
// one modifier, then its letter (none at the format's end).
struct Conversion {
    size_t cch;           // units from the "%" on
    UniChar uniCore[4];   // "%", the modifier and the letter alone
};

Conversion ReadConversion(const UniChar* puni)
{
    Conversion c{1, {'%', 0, 0, 0}};
    while (IsFlag(puni[c.cch])) ++c.cch;
    while (IsDigit(puni[c.cch])) ++c.cch;
    size_t core = 1;
    if (puni[c.cch] == 'E' || puni[c.cch] == 'O') c.uniCore[core++] = puni[c.cch++];
    if (puni[c.cch]) c.uniCore[core] = puni[c.cch++];
    return c;
}

// The formatter copies a conversion it does not know as it stands (padded
// to its width, in capitals after "^"), and nothing it knows gives back its
// own spelling; flags and widths make no conversion known or unknown, so
// the bare one tells.
bool IsKnown(LocaleObject locale, const Conversion& c, const struct tm& sample)
{
    UniChar out[64] = {};
    UniStrftime(locale, out, sizeof out / sizeof out[0], c.uniCore, &sample);
    return UniStrcmp(out, c.uniCore) != 0;
}

}  // namespace

BOOL FindUnknownCode(LocaleObject locale, const UniChar* puniFormat, size_t* pStart, size_t* pLength)
{
    if (!puniFormat) return FALSE;
    const time_t t = 981173106;  // 2001-02-03 04:05:06 UTC, any instant would do
    struct tm sample {};
    gmtime_r(&t, &sample);
    for (size_t i = 0; puniFormat[i];) {
        if (puniFormat[i] != '%') {
            ++i;
            continue;
        }
        const Conversion c = ReadConversion(&puniFormat[i]);
        if (!IsKnown(locale, c, sample)) {
            if (pStart) *pStart = i;
            if (pLength) *pLength = c.cch;
            return TRUE;
        }
        i += c.cch;
    }
    return FALSE;
}
