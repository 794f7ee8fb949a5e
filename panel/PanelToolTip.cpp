#include "panel/PanelToolTip.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "record/PanelZone.h"
#include "resources/Resources.h"
#include "timefmt/ZoneTexts.h"

namespace {

constexpr ULONG kLine = 256;

void LoadText(HAB hab, ULONG id, PCSZ pszFallback, PSZ pszOut, LONG cchOut)
{
    if (WinLoadString(hab, NULLHANDLE, id, cchOut, pszOut) > 0) return;
    std::snprintf(pszOut, static_cast<size_t>(cchOut), "%s", pszFallback);
}

void AppendLine(std::string& text, PCSZ pszLine)
{
    if (!pszLine[0]) return;
    if (!text.empty()) text += '\n';
    text += pszLine;
}

// Zones without a name of their own abbreviate to their offset ("+14"),
// which the offset then says once.
void AbbreviationLine(HAB hab, const struct tm& local, PSZ pszOut)
{
    CHAR szFormat[kLine], szOffset[16];
    FormatUtcOffset(local.tm_gmtoff, szOffset);
    const char* pszZone = local.tm_zone ? local.tm_zone : "";
    if (!pszZone[0] || pszZone[0] == '+' || pszZone[0] == '-') {
        std::snprintf(pszOut, kLine, "UTC%s", szOffset);
        return;
    }
    LoadText(hab, IDS_TIP_ZONENOW, "%s, UTC%s", szFormat, sizeof szFormat);
    std::snprintf(pszOut, kLine, szFormat, pszZone, szOffset);
}

void DifferenceLine(HAB hab, const WTDPANELINST* pInst, const struct tm& local, PSZ pszOut)
{
    struct tm home;
    pszOut[0] = '\0';
    if (PanelHomeTime(pInst, pInst->dLastTime, &home))
        FormatClockDifference(hab, local.tm_gmtoff - home.tm_gmtoff, pszOut, kLine);
}

// Only while sun times are known: in polar night they meet, and the day is
// 0 min long.
void DayLengthLine(HAB hab, const WTDPANELINST* pInst, PSZ pszOut)
{
    pszOut[0] = '\0';
    if (!(pInst->flFlags & WTDF_COORDS) || (pInst->dSunrise == 0 && pInst->dSunset == 0)) return;
    CHAR szFormat[kLine], szLength[kLine];
    LoadText(hab, IDS_TIP_DAYLENGTH, "Day length %s", szFormat, sizeof szFormat);
    FormatHoursMinutes(hab, static_cast<long>(pInst->dSunset - pInst->dSunrise), szLength, sizeof szLength);
    std::snprintf(pszOut, kLine, szFormat, szLength);
}

}  // namespace

void FormatPanelToolTip(HAB hab, const WTDPANELINST* pInst, PSZ pszOut, ULONG cbOut)
{
    if (!pszOut || cbOut == 0) return;
    pszOut[0] = '\0';
    struct tm local;
    if (!pInst || pInst->dLastTime == 0 || !PanelLocalTime(pInst, pInst->dLastTime, &local)) return;
    std::string text = pInst->szTZ[0] ? pInst->szTZ : "UTC";
    CHAR szLine[kLine];
    AbbreviationLine(hab, local, szLine);
    AppendLine(text, szLine);
    DifferenceLine(hab, pInst, local, szLine);
    AppendLine(text, szLine);
    FormatNextZoneShift(hab, pInst, pInst->dLastTime, szLine, sizeof szLine);
    AppendLine(text, szLine);
    DayLengthLine(hab, pInst, szLine);
    AppendLine(text, szLine);
    std::snprintf(pszOut, cbOut, "%s", text.c_str());
}
