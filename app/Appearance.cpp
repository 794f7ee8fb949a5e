#include "app/Appearance.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/LittleEndian.h"

namespace {

constexpr ULONG kFontNameSizeMax = 36;  // bytes of a PP_FONTNAMESIZE value that are read

void SetColour(HWND hwndPanel, ULONG id, ULONG clr)
{
    if (clr != WTD_NOCOLOR) WinSetPresParam(hwndPanel, id, sizeof clr, &clr);
}

// The face name of a PP_FONTNAMESIZE value ("point size.face name"); empty
// when the value has no point.
void FaceNameOf(const CHAR* pszNameSize, CHAR* pszFace)
{
    const CHAR* pszDot = std::strchr(pszNameSize, '.');
    pszFace[0] = '\0';
    if (pszDot) std::snprintf(pszFace, WTD_FACENAME_MAX + 1, "%s", pszDot + 1);
}

}  // namespace

// The stored bytes lie where the packed structure has its fields.
void PackLook(const WTDLOOK* pLook, BYTE abOut[WTD_LOOK_SIZE])
{
    std::memcpy(abOut, pLook->szFaceName, sizeof pLook->szFaceName);
    PutLittleEndian(pLook->clrBackground, abOut + offsetof(WTDLOOK, clrBackground), sizeof pLook->clrBackground);
    PutLittleEndian(pLook->clrForeground, abOut + offsetof(WTDLOOK, clrForeground), sizeof pLook->clrForeground);
    PutLittleEndian(pLook->clrBorder, abOut + offsetof(WTDLOOK, clrBorder), sizeof pLook->clrBorder);
    PutLittleEndian(pLook->clrSeparator, abOut + offsetof(WTDLOOK, clrSeparator), sizeof pLook->clrSeparator);
}

void UnpackLook(const BYTE abIn[WTD_LOOK_SIZE], WTDLOOK* pLook)
{
    std::memcpy(pLook->szFaceName, abIn, sizeof pLook->szFaceName);
    pLook->szFaceName[WTD_FACENAME_MAX] = '\0';
    pLook->clrBackground = GetLittleEndian(abIn + offsetof(WTDLOOK, clrBackground), sizeof(ULONG));
    pLook->clrForeground = GetLittleEndian(abIn + offsetof(WTDLOOK, clrForeground), sizeof(ULONG));
    pLook->clrBorder = GetLittleEndian(abIn + offsetof(WTDLOOK, clrBorder), sizeof(ULONG));
    pLook->clrSeparator = GetLittleEndian(abIn + offsetof(WTDLOOK, clrSeparator), sizeof(ULONG));
}

void ApplyLook(HWND hwndPanel, const WTDLOOK* pLook)
{
    SetColour(hwndPanel, PP_FOREGROUNDCOLOR, pLook->clrForeground);
    SetColour(hwndPanel, PP_BACKGROUNDCOLOR, pLook->clrBackground);
    SetColour(hwndPanel, PP_BORDERCOLOR, pLook->clrBorder);
    SetColour(hwndPanel, PP_SEPARATORCOLOR, pLook->clrSeparator);
    if (!pLook->szFaceName[0]) return;
    // The point size is not kept, so every restored font is a 10-point one.
    CHAR szFont[3 + sizeof pLook->szFaceName];
    std::snprintf(szFont, sizeof szFont, "10.%s", pLook->szFaceName);
    WinSetPresParam(hwndPanel, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(szFont) + 1), szFont);
}

ULONG QueryLookColour(HWND hwnd, ULONG idRgb, ULONG idIndex, ULONG fs)
{
    LONG clr = 0;
    return WinQueryPresParamColor(hwnd, idRgb, idIndex, fs, &clr) ? static_cast<ULONG>(clr) : WTD_NOCOLOR;
}

void QueryOwnFaceName(HWND hwnd, CHAR szFace[WTD_FACENAME_MAX + 1])
{
    CHAR szNameSize[kFontNameSizeMax + 1] = "";  // the value and a terminator of our own
    ULONG found = 0;
    szFace[0] = '\0';
    if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, kFontNameSizeMax, szNameSize, QPF_NOINHERIT))
        FaceNameOf(szNameSize, szFace);
}

void CollectLook(HWND hwndPanel, WTDLOOK* pLook)
{
    std::memset(pLook, 0, sizeof *pLook);
    pLook->clrForeground = QueryLookColour(hwndPanel, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, QPF_ID2COLORINDEX);
    pLook->clrBackground = QueryLookColour(hwndPanel, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, QPF_ID2COLORINDEX);
    pLook->clrBorder = QueryLookColour(hwndPanel, PP_BORDERCOLOR, 0, 0);
    pLook->clrSeparator = QueryLookColour(hwndPanel, PP_SEPARATORCOLOR, 0, QPF_NOINHERIT);
    QueryOwnFaceName(hwndPanel, pLook->szFaceName);
}
