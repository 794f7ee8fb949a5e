#include "panel/PanelSpeech.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

#include "record/PanelZone.h"
#include "resources/Resources.h"
#include "timefmt/NationalSettings.h"
#include "timefmt/TextFormat.h"
#include "timefmt/ZoneTexts.h"

namespace {

constexpr ULONG kPart = 256;

void LoadText(HAB hab, ULONG id, PCSZ pszFallback, PSZ pszOut, LONG cchOut)
{
    if (WinLoadString(hab, NULLHANDLE, id, cchOut, pszOut) > 0) return;
    std::snprintf(pszOut, static_cast<size_t>(cchOut), "%s", pszFallback);
}

void Utf8FromUcs(const UniChar* puni, PSZ pszOut, ULONG cbOut)
{
    pszOut[0] = '\0';
    UconvObject utf8 = nullptr;
    if (UniCreateUconvObject(u"IBM-1208@subuni=\\x003F", &utf8) != ULS_SUCCESS) return;
    if (UniStrFromUcs(utf8, pszOut, puni, static_cast<int>(cbOut)) != ULS_SUCCESS) pszOut[0] = '\0';
    UniFreeUconvObject(utf8);
}

// A translated format may hold more than ASCII ("%Y年%-m月%-d日").
void UcsFromUtf8(PCSZ psz, UniChar* puniOut, size_t cuniOut)
{
    puniOut[0] = 0;
    UconvObject utf8 = nullptr;
    if (UniCreateUconvObject(u"IBM-1208@subuni=\\x003F", &utf8) != ULS_SUCCESS) return;
    if (UniStrToUcs(utf8, puniOut, psz, static_cast<int>(cuniOut)) != ULS_SUCCESS) puniOut[0] = 0;
    UniFreeUconvObject(utf8);
}

void AppendPart(std::string& text, PCSZ pszPart)
{
    if (!pszPart[0]) return;
    if (!text.empty()) text += ", ";
    text += pszPart;
}

bool IsSeparator(UniChar uc)
{
    return uc < 0x80 && uc != u'%' && (std::ispunct(uc) || std::isspace(uc));
}

// The mark written between the minutes and the seconds ("." of "%H.%M.%S"),
// so that it goes with them; none when the seconds follow a conversion or
// the minutes' unit ("%Mm%Ss"), whose own unit then goes with them.
void SecondsSeparator(const UniChar* puniFormat, UniChar uniSeparator[2])
{
    uniSeparator[0] = uniSeparator[1] = 0;
    for (size_t i = 0; puniFormat[i]; ++i) {
        if (puniFormat[i] != u'%' || puniFormat[i + 1] != u'S') continue;
        const bool fAfterConversion = i >= 2 && puniFormat[i - 2] == u'%';
        if (i >= 1 && !fAfterConversion && IsSeparator(puniFormat[i - 1])) uniSeparator[0] = puniFormat[i - 1];
        return;
    }
}

// The clock's own time format, its seconds left out: a listener hears the
// minute, and the text changes no more often than that.
void MinuteText(const WTDPANELINST* pInst, const struct tm& local, PSZ pszOut)
{
    WTDPANELINST scratch = *pInst;
    scratch.flFlags |= WTDF_NOSECONDS;
    RefreshFormats(&scratch);
    UniChar uniSeparator[2];
    SecondsSeparator(scratch.uniTimeFormat, uniSeparator);
    UniChar uniFormat[64];
    RemoveSecondsField(scratch.uniTimeFormat, uniSeparator, uniFormat);
    UniStrcpy(scratch.uniTimeFormat, uniFormat);
    UniChar uni[64] = {};
    CHAR sz[64] = {};
    FormatTimeText(&scratch, &local, uni, sz);
    Utf8FromUcs(uni, pszOut, kPart);
}

// The date with the day and month named in the clock's locale.
void SpokenDate(HAB hab, const WTDPANELINST* pInst, const struct tm& local, PSZ pszOut)
{
    CHAR szFormat[64];
    LoadText(hab, IDS_SPEAK_DATE, "%A %-d %B %Y", szFormat, sizeof szFormat);
    UniChar uni[64];
    UcsFromUtf8(szFormat, uni, 64);
    char16_t uniFormat[64] = {};
    std::copy(uni, uni + UniStrlen(uni), uniFormat);
    if (!FormatInLocale(pInst->locale, local, uniFormat, pszOut, kPart)) pszOut[0] = '\0';
}

// The day's sunrise and sunset by the clock, to the minute as its time.
void SunPart(HAB hab, const WTDPANELINST* pInst, PSZ pszOut)
{
    pszOut[0] = '\0';
    struct tm rise, set;
    if (!(pInst->flFlags & WTDF_COORDS) || !pInst->uniSunrise[0] || !pInst->uniSunset[0]) return;
    if (!PanelLocalTime(pInst, pInst->dSunrise, &rise) || !PanelLocalTime(pInst, pInst->dSunset, &set)) return;
    CHAR szFormat[kPart], szRise[kPart], szSet[kPart];
    LoadText(hab, IDS_SPEAK_SUN, "sunrise %s, sunset %s", szFormat, sizeof szFormat);
    MinuteText(pInst, rise, szRise);
    MinuteText(pInst, set, szSet);
    std::snprintf(pszOut, kPart, szFormat, szRise, szSet);
}

void TravelPart(HAB hab, const WTDPANELINST* pInst, PSZ pszOut)
{
    pszOut[0] = '\0';
    if (!(pInst->flState & WTDS_TRAVEL) || !pInst->lTravelOffset) return;
    CHAR szFormat[kPart], szHowFar[kPart];
    LoadText(hab, IDS_SPEAK_TRAVEL, "now showing %s", szFormat, sizeof szFormat);
    FormatSpokenDifference(hab, pInst->lTravelOffset, szHowFar, sizeof szHowFar);
    std::snprintf(pszOut, kPart, szFormat, szHowFar);
}

}  // namespace

void FormatPanelName(const WTDPANELINST* pInst, PSZ pszOut, ULONG cbOut)
{
    if (!pszOut || cbOut == 0) return;
    Utf8FromUcs(pInst->uniDesc, pszOut, cbOut);
}

void FormatPanelSpeech(HAB hab, const WTDPANELINST* pInst, PSZ pszOut, ULONG cbOut)
{
    if (!pszOut || cbOut == 0) return;
    CHAR szPart[kPart];
    FormatPanelName(pInst, szPart, sizeof szPart);
    std::string text = szPart;
    struct tm local;
    if (!pInst->locale || pInst->dLastTime == 0 || !PanelLocalTime(pInst, pInst->dLastTime, &local)) {
        std::snprintf(pszOut, cbOut, "%s", text.c_str());
        return;
    }
    MinuteText(pInst, local, szPart);
    if (!text.empty() && szPart[0]) text += ": ";
    text += szPart;
    SpokenDate(hab, pInst, local, szPart);
    AppendPart(text, szPart);
    CHAR szOffset[16];
    FormatUtcOffset(local.tm_gmtoff, szOffset);
    text += text.empty() ? "UTC" : ", UTC";
    text += szOffset;
    struct tm home;
    if (PanelHomeTime(pInst, pInst->dLastTime, &home)) {
        FormatSpokenDifference(hab, local.tm_gmtoff - home.tm_gmtoff, szPart, sizeof szPart);
        AppendPart(text, szPart);
    }
    SunPart(hab, pInst, szPart);
    AppendPart(text, szPart);
    TravelPart(hab, pInst, szPart);
    AppendPart(text, szPart);
    std::snprintf(pszOut, cbOut, "%s", text.c_str());
}
