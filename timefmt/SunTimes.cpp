// The sun times of a panel: the local date through the panel's zone, the
// ephemeris for that date, and the texts in the clock's time style.
#include "timefmt/SunTimes.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "record/Calendar.h"
#include "record/PanelZone.h"
#include "timefmt/Solar.h"
#include "timefmt/TextFormat.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

void ClearSunTimes(WTDPANELINST* pInst)
{
    pInst->dSunrise = pInst->dSunset = 0;
    pInst->uniSunrise[0] = pInst->uniSunset[0] = 0;
    pInst->szSunrise[0] = pInst->szSunset[0] = '\0';
}

// The instant's local time in the clock's time style; an instant without a
// local time leaves an empty text rather than yesterday's.
void FormatSunText(WTDPANELINST* pInst, double t, UniChar uniText[64], CHAR szText[64])
{
    struct tm local = {};
    if (PanelLocalTime(pInst, t, &local)) {
        FormatTimeText(pInst, &local, uniText, szText);
    } else {
        uniText[0] = 0;
        szText[0] = '\0';
    }
}

}  // namespace

BOOL UpdateSunTimes(WTDPANELINST* pInst)
{
    if (!pInst) return FALSE;
    if (!(pInst->flFlags & WTDF_COORDS)) {
        ClearSunTimes(pInst);
        return FALSE;
    }
    struct tm local = {};
    if (!PanelLocalTime(pInst, pInst->dLastTime, &local)) return FALSE;

    const WTDCOORDS& c = pInst->coords;
    const double latitudeDeg = CoordToDegrees(c.sLatDegrees, c.bLatMinutes, c.bLatSouth);
    const double longitudeDeg = CoordToDegrees(c.sLongDegrees, c.bLongMinutes, c.bLongWest);
    const int64_t year = int64_t(local.tm_year) + 1900;
    const int month = local.tm_mon + 1;
    // The status is not needed: in polar night rise equals set, so the panel
    // stays at night; under the midnight sun the 24 hours around the transit are day.
    const SUNRISESET sun =
        SunRiseSet(year, month, local.tm_mday, longitudeDeg, latitudeDeg, kSunriseAltitudeDeg, true);

    // Both instants count from 00:00 UT of the local date, not local midnight.
    const double base = double(DaysFromCivil(year, month, local.tm_mday)) * kSecondsPerDay;
    pInst->dSunrise = base + std::floor(sun.riseHoursUT * 3600.0);
    pInst->dSunset = base + std::floor(sun.setHoursUT * 3600.0);

    FormatSunText(pInst, pInst->dSunrise, pInst->uniSunrise, pInst->szSunrise);
    FormatSunText(pInst, pInst->dSunset, pInst->uniSunset, pInst->szSunset);
    return TRUE;
}

BOOL IsDaytime(const WTDPANELINST* pInst)
{
    return pInst && pInst->dSunrise < pInst->dLastTime && pInst->dLastTime < pInst->dSunset;
}
