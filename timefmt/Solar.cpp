#include "timefmt/Solar.h"

#include <cmath>

namespace {

constexpr double kRadPerDeg = 0.017453292519943295;
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kInv360 = 0.002777777777777778;

double SinDeg(double x) { return std::sin(x * kRadPerDeg); }
double CosDeg(double x) { return std::cos(x * kRadPerDeg); }
double Atan2Deg(double y, double x) { return kDegPerRad * std::atan2(y, x); }
double AcosDeg(double x) { return kDegPerRad * std::acos(x); }

// The angle brought into 0 … 360.
double Revolution(double x) { return x - 360.0 * std::floor(x * kInv360); }

// The angle brought into -180 … 180.
double Rev180(double x) { return x - 360.0 * std::floor(x * kInv360 + 0.5); }

// Sidereal time at 0h UT, degrees.
double Gmst0(double d) { return Revolution(818.9874 + 0.985647352 * d); }

struct ECLIPTIC {
    double longitudeDeg;
    double distanceAU;
};

ECLIPTIC SunPosition(double d)
{
    const double M = Revolution(356.047 + 0.9856002585 * d);  // mean anomaly
    const double w = 282.9404 + 0.0000470935 * d;              // argument of perihelion
    const double e = 0.016709 - 1.151e-9 * d;                  // eccentricity
    const double E = M + e * kDegPerRad * SinDeg(M) * (1.0 + e * CosDeg(M));  // eccentric anomaly
    const double x = CosDeg(E) - e;
    const double y = std::sqrt(1.0 - e * e) * SinDeg(E);
    const double r = std::sqrt(x * x + y * y);
    const double v = Atan2Deg(y, x);  // true anomaly
    double L = v + w;
    if (L >= 360.0) L -= 360.0;
    return {L, r};
}

}  // namespace

int64_t DaysSince2000Jan0(int64_t year, int month, int day)
{
    return 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day - 730530;
}

double SunEclipticLongitude(double d)
{
    return SunPosition(d).longitudeDeg;
}

SUNRADEC SunRaDec(double d)
{
    const ECLIPTIC sun = SunPosition(d);
    const double x = sun.distanceAU * CosDeg(sun.longitudeDeg);
    double y = sun.distanceAU * SinDeg(sun.longitudeDeg);
    const double obliquity = 23.4393 - 3.563e-7 * d;
    const double z = y * SinDeg(obliquity);
    y = y * CosDeg(obliquity);
    return {Atan2Deg(y, x), Atan2Deg(z, std::sqrt(x * x + y * y)), sun.distanceAU};
}

SUNRISESET SunRiseSet(int64_t year, int month, int day, double longitudeDeg, double latitudeDeg,
                      double altitudeDeg, bool fUpperLimb)
{
    // The day count at the place's local mean noon.
    const double d = static_cast<double>(DaysSince2000Jan0(year, month, day)) + 0.5 - longitudeDeg / 360.0;
    const double sidtime = Revolution(Gmst0(d) + 180.0 + longitudeDeg);
    const SUNRADEC sun = SunRaDec(d);
    const double tsouth = 12.0 - Rev180(sidtime - sun.rightAscensionDeg) / 15.0;
    if (fUpperLimb) altitudeDeg -= 0.2666 / sun.distanceAU;

    const double cost = (SinDeg(altitudeDeg) - SinDeg(latitudeDeg) * SinDeg(sun.declinationDeg)) /
                        (CosDeg(latitudeDeg) * CosDeg(sun.declinationDeg));
    int status = SUN_CROSSES;
    double t = 0.0;  // half the arc above the altitude, hours
    if (cost >= 1.0) {
        status = SUN_STAYS_BELOW;
    } else if (cost <= -1.0) {
        status = SUN_STAYS_ABOVE;
        t = 12.0;
    } else {
        t = AcosDeg(cost) / 15.0;
    }
    return {status, tsouth - t, tsouth + t};
}
