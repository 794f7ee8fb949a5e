#include "timefmt/MoonPhase.h"

#include <cmath>

#include "timefmt/Solar.h"

namespace {

constexpr double kRadPerDeg = 0.017453292519943295;
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kDaysFrom1970To2000Jan0 = 10956.0;  // 1999-12-31 00:00 UT
constexpr double kSecondsPerDay = 86400.0;
// The Moon moves about half a degree from the Sun an hour: less than a
// pixel's change of the drawn phase, and a tenth of the illuminated percent.
constexpr double kRecomputeSeconds = 3600.0;

double SinDeg(double x) { return std::sin(x * kRadPerDeg); }
double CosDeg(double x) { return std::cos(x * kRadPerDeg); }
double Atan2Deg(double y, double x) { return kDegPerRad * std::atan2(y, x); }
double Revolution(double x) { return x - 360.0 * std::floor(x / 360.0); }

struct LUNARPOS {
    double longitudeDeg;
    double latitudeDeg;
};

// Kepler's equation for the Moon's eccentricity (0.055) needs a few rounds
// of Newton's method to come within a thousandth of a degree.
double EccentricAnomaly(double M, double e)
{
    double E = M + e * kDegPerRad * SinDeg(M) * (1.0 + e * CosDeg(M));
    for (int i = 0; i < 5; ++i) E -= (E - e * kDegPerRad * SinDeg(E) - M) / (1.0 - e * CosDeg(E));
    return E;
}

// Geocentric ecliptic longitude and latitude of the Moon at day count d.
LUNARPOS MoonPosition(double d)
{
    const double N = 125.1228 - 0.0529538083 * d;  // longitude of the ascending node
    const double i = 5.1454;                        // inclination
    const double w = 318.0634 + 0.1643573223 * d;   // argument of perigee
    const double e = 0.054900;                      // eccentricity
    const double M = Revolution(115.3654 + 13.0649929509 * d);  // mean anomaly
    const double E = EccentricAnomaly(M, e);
    const double xv = CosDeg(E) - e;  // in units of the mean distance, which cancels
    const double yv = std::sqrt(1.0 - e * e) * SinDeg(E);
    const double v = Atan2Deg(yv, xv);
    const double r = std::sqrt(xv * xv + yv * yv);
    const double xh = r * (CosDeg(N) * CosDeg(v + w) - SinDeg(N) * SinDeg(v + w) * CosDeg(i));
    const double yh = r * (SinDeg(N) * CosDeg(v + w) + CosDeg(N) * SinDeg(v + w) * CosDeg(i));
    const double zh = r * SinDeg(v + w) * SinDeg(i);
    double lon = Atan2Deg(yh, xh);
    const double lat = Atan2Deg(zh, std::sqrt(xh * xh + yh * yh));

    const double Ms = 356.0470 + 0.9856002585 * d;  // the Sun's mean anomaly
    const double Ls = Ms + 282.9404 + 4.70935e-5 * d;  // the Sun's mean longitude
    const double Lm = M + w + N;                       // the Moon's mean longitude
    const double D = Lm - Ls;                          // mean elongation
    const double F = Lm - N;                           // argument of latitude
    lon += -1.274 * SinDeg(M - 2 * D)  // evection
           + 0.658 * SinDeg(2 * D)     // variation
           - 0.186 * SinDeg(Ms)        // yearly equation
           - 0.059 * SinDeg(2 * M - 2 * D) - 0.057 * SinDeg(M - 2 * D + Ms) + 0.053 * SinDeg(M + 2 * D) +
           0.046 * SinDeg(2 * D - Ms) + 0.041 * SinDeg(M - Ms) - 0.035 * SinDeg(D)  // parallactic equation
           - 0.031 * SinDeg(M + Ms) - 0.015 * SinDeg(2 * F - 2 * D) + 0.011 * SinDeg(M - 4 * D);
    return {Revolution(lon), lat};
}

}  // namespace

MOONPHASE MoonPhaseAtDay(double d)
{
    const LUNARPOS moon = MoonPosition(d);
    const double elongation = Revolution(moon.longitudeDeg - SunEclipticLongitude(d));
    // The angle Sun–Earth–Moon; the lit fraction seen from the Earth is
    // (1 - cos ψ) / 2 with the phase angle taken as 180° - ψ.
    const double cosPsi = CosDeg(moon.latitudeDeg) * CosDeg(elongation);
    return {elongation, (1.0 - cosPsi) / 2.0};
}

MOONPHASE MoonPhaseAt(double t)
{
    return MoonPhaseAtDay(t / kSecondsPerDay - kDaysFrom1970To2000Jan0);
}

BOOL UpdateMoonPhase(WTDPANELINST* pInst)
{
    if (!pInst || !(pInst->flFlags & WTDF_COORDS) || pInst->dLastTime == 0) return FALSE;
    if (pInst->dMoonTime != 0 && std::abs(pInst->dLastTime - pInst->dMoonTime) < kRecomputeSeconds) return FALSE;
    const MOONPHASE phase = MoonPhaseAt(pInst->dLastTime);
    pInst->dMoonTime = pInst->dLastTime;
    pInst->dMoonElongation = phase.elongationDeg;
    pInst->dMoonLit = phase.illuminated;
    return TRUE;
}

MOONPHASE PanelMoonPhase(const WTDPANELINST* pInst)
{
    return {pInst->dMoonElongation, pInst->dMoonLit};
}

BOOL IsSouthOfEquator(const WTDPANELINST* pInst)
{
    const WTDCOORDS& c = pInst->coords;
    return CoordToDegrees(c.sLatDegrees, c.bLatMinutes, c.bLatSouth) < 0;
}
