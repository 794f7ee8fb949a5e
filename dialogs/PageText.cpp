#include "dialogs/PageText.h"

#include <cstring>
#include <vector>

namespace {

// The text as UCS-2 in a buffer as long as it needs (one unit per byte is
// always enough); empty when it cannot be converted.
std::vector<UniChar> ToUcs(UconvObject uconv, PCSZ pszText)
{
    std::vector<UniChar> units(std::strlen(pszText) + 1);
    if (!uconv || UniStrToUcs(uconv, units.data(), pszText, static_cast<int>(units.size())) != ULS_SUCCESS) return {};
    return units;
}

}  // namespace

BOOL PageTextFromUcs(UconvObject uconv, const UniChar* puniText, PSZ pszOut, LONG cbOut)
{
    if (cbOut > 0) pszOut[0] = '\0';
    return uconv && UniStrFromUcs(uconv, pszOut, puniText, cbOut) == ULS_SUCCESS;
}

BOOL PageTextToUcs(UconvObject uconv, PCSZ pszText, UniChar* puniOut, size_t cchMax)
{
    std::vector<UniChar> units = ToUcs(uconv, pszText);
    if (units.empty()) return FALSE;
    // One unit is one character here.
    if (units.size() > cchMax + 1) units[cchMax] = 0;
    UniStrncpy(puniOut, units.data(), cchMax);
    puniOut[cchMax] = 0;
    return TRUE;
}

size_t PageTextLength(UconvObject uconv, PCSZ pszText)
{
    const std::vector<UniChar> units = ToUcs(uconv, pszText);
    return units.empty() ? std::strlen(pszText) : UniStrlen(units.data());
}

BOOL CutPageText(UconvObject uconv, PSZ pszText, size_t cchMax)
{
    std::vector<UniChar> units = ToUcs(uconv, pszText);
    if (units.empty()) {
        if (std::strlen(pszText) <= cchMax) return FALSE;
        pszText[cchMax] = '\0';
        return TRUE;
    }
    if (UniStrlen(units.data()) <= cchMax) return FALSE;
    units[cchMax] = 0;
    // The cut text is shorter than the whole, so it fits where that was.
    return UniStrFromUcs(uconv, pszText, units.data(), static_cast<int>(std::strlen(pszText) + 1)) == ULS_SUCCESS;
}
