#include "dialogs/PlaceChoices.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "app/MessageHelpers.h"
#include "platform/win/pmext.h"
#include "record/ZoneRule.h"
#include "resources/Resources.h"
#include "timefmt/ZoneTexts.h"

namespace {

// The place database speaks UTF-8 and the fields the display code page;
// where the two differ, texts go through UCS-2. Without a display object,
// or when a text does not convert, it passes as it is.
class PlaceTextConversion {
public:
    explicit PlaceTextConversion(UconvObject uconvDisplay) : display_(uconvDisplay)
    {
        if (display_ && UniCreateUconvObject(u"IBM-1208@map=display,path=no", &utf8_) != ULS_SUCCESS) utf8_ = nullptr;
    }
    ~PlaceTextConversion()
    {
        if (utf8_) UniFreeUconvObject(utf8_);
    }
    PlaceTextConversion(const PlaceTextConversion&) = delete;
    PlaceTextConversion& operator=(const PlaceTextConversion&) = delete;

    void toDisplay(PCSZ pszUtf8, PSZ pszOut, ULONG cbOut) const { convert(utf8_, display_, pszUtf8, pszOut, cbOut); }
    void fromDisplay(PCSZ pszText, PSZ pszUtf8, ULONG cbOut) const
    {
        convert(display_, utf8_, pszText, pszUtf8, cbOut);
    }

private:
    UconvObject display_;
    UconvObject utf8_ = nullptr;

    static void convert(UconvObject from, UconvObject to, PCSZ pszIn, PSZ pszOut, ULONG cbOut)
    {
        UniChar uni[CCH_PLACELINE];
        if (from && to && UniStrToUcs(from, uni, pszIn, CCH_PLACELINE) == ULS_SUCCESS &&
            UniStrFromUcs(to, pszOut, uni, int(cbOut)) == ULS_SUCCESS)
            return;
        std::snprintf(pszOut, cbOut, "%s", pszIn);
    }
};

// "+09:00", and "−08:00" with a true minus sign, as typeset text has it.
std::string OffsetForLine(long lSeconds)
{
    CHAR szOffset[16];
    FormatUtcOffset(lSeconds, szOffset);
    return szOffset[0] == '-' ? std::string("\xE2\x88\x92") + (szOffset + 1) : std::string(szOffset);
}

// "Seattle, Washington, United States"; the state only where there is one.
std::string PlaceName(const GEOPLACE& place)
{
    std::string name = place.szName;
    if (place.szState[0]) name = name + ", " + place.szState;
    return name + ", " + place.szCountry;
}

BOOL FormatPlaceLineUtf8(HAB hab, const GEOPLACE& place, int64_t tSeconds, PSZ pszLine, ULONG cbLine)
{
    ZoneRule rule;
    struct tm local;
    if (!place.szZone[0] || !ParseZoneRule(place.szZone, &rule) || !ZoneLocalTime(rule, tSeconds, &local)) return FALSE;
    CHAR szFormat[CCH_STRING], szTime[8];
    LoadStringOr(hab, IDS_PLACE_LINE, "%s \xE2\x80\x94 %s, UTC%s", szFormat, sizeof szFormat);
    std::snprintf(szTime, sizeof szTime, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
    std::snprintf(pszLine, cbLine, szFormat, PlaceName(place).c_str(), szTime, OffsetForLine(local.tm_gmtoff).c_str());
    return TRUE;
}

}  // namespace

BOOL FormatPlaceLine(HAB hab, UconvObject uconvDisplay, const GEOPLACE* pPlace, int64_t tSeconds, PSZ pszLine,
                     ULONG cbLine)
{
    CHAR szUtf8[CCH_PLACELINE];
    if (!FormatPlaceLineUtf8(hab, *pPlace, tSeconds, szUtf8, sizeof szUtf8)) return FALSE;
    PlaceTextConversion(uconvDisplay).toDisplay(szUtf8, pszLine, cbLine);
    return TRUE;
}

ULONG OfferPlaceChoices(HWND hwndField, HAB hab, UconvObject uconvDisplay, PLACECHOICES* pChoices)
{
    const PlaceTextConversion conversion(uconvDisplay);
    CHAR szText[CCH_PLACELINE], szUtf8[CCH_PLACELINE];
    WinQueryWindowText(hwndField, sizeof szText, szText);
    conversion.fromDisplay(szText, szUtf8, sizeof szUtf8);
    GEOPLACE aFound[PLACE_CHOICES_MAX];
    const ULONG cFound = GeoFindPlaces(szUtf8, aFound, PLACE_CHOICES_MAX);
    const int64_t now = WinQueryClockTime() / 1000;
    pChoices->cPlaces = 0;
    PCSZ apszLines[PLACE_CHOICES_MAX];
    for (ULONG i = 0; i < cFound; ++i) {
        const ULONG n = pChoices->cPlaces;
        if (!FormatPlaceLineUtf8(hab, aFound[i], now, szUtf8, sizeof szUtf8)) continue;
        pChoices->aPlaces[n] = aFound[i];
        conversion.toDisplay(szUtf8, pChoices->aszLines[n], CCH_PLACELINE);
        apszLines[n] = pChoices->aszLines[n];
        ++pChoices->cPlaces;
    }
    WinSendMsg(hwndField, EM_SETCHOICES, MPFROMSHORT(USHORT(pChoices->cPlaces)), MPFROMP(apszLines));
    return pChoices->cPlaces;
}

const GEOPLACE* ChosenPlace(const PLACECHOICES* pChoices, ULONG ulLine)
{
    return ulLine < pChoices->cPlaces ? &pChoices->aPlaces[ulLine] : nullptr;
}

void PlaceNameForDisplay(UconvObject uconvDisplay, const GEOPLACE* pPlace, PSZ pszName, ULONG cbName)
{
    PlaceTextConversion(uconvDisplay).toDisplay(pPlace->szName, pszName, cbName);
}

BOOL IsDefaultDescription(HAB hab, PCSZ pszDescription)
{
    struct Default {
        ULONG idString;
        PCSZ pszBuiltIn;  // what the clocks get when the string is missing
    };
    static constexpr Default defaults[] = {
        {IDS_UTC_DESCRIPTION, "UTC"},
        {IDS_LOCAL_DESCRIPTION, "(Current Location)"},
    };
    for (const Default& d : defaults) {
        CHAR szText[CCH_STRING];
        LoadStringOr(hab, d.idString, d.pszBuiltIn, szText, sizeof szText);
        if (!std::strcmp(pszDescription, szText) || !std::strcmp(pszDescription, d.pszBuiltIn)) return TRUE;
    }
    return FALSE;
}
