// Sunrise and sunset from a low-precision solar ephemeris: mean orbital
// elements of the Sun referred to the epoch 2000 January 0.0 UT, after Paul
// Schlyter's "How to compute planetary positions". Pure functions of their
// arguments; all angles in degrees.
#pragma once

#include <cstdint>

// Whether the Sun crosses the altitude on the day.
enum SunRiseSetStatus : int {
    SUN_STAYS_BELOW = -1,  // polar night: rise and set both at the transit
    SUN_CROSSES = 0,
    SUN_STAYS_ABOVE = 1,   // midnight sun: rise and set 12 hours either side of the transit
};

struct SUNRISESET {
    int status;            // SunRiseSetStatus
    double riseHoursUT;    // from 00:00 UT of the date; may be negative or exceed 24
    double setHoursUT;
};

// The Sun's place seen from the Earth's centre, equatorial.
struct SUNRADEC {
    double rightAscensionDeg;  // -180 … 180
    double declinationDeg;     // -90 … 90
    double distanceAU;
};

// The altitude of the Sun's upper limb at rise and set: 35' of refraction.
inline constexpr double kSunriseAltitudeDeg = -35.0 / 60.0;

// Days from 2000 January 0.0 UT to 00:00 UT of the date (month 1 … 12), in
// integer arithmetic with every division truncating; 2000-01-01 is 1.
int64_t DaysSince2000Jan0(int64_t year, int month, int day);

// Right ascension, declination and distance of the Sun at day count d
// (days since 2000 January 0.0 UT, fractions allowed).
SUNRADEC SunRaDec(double d);

// The Sun's geocentric ecliptic longitude at day count d, degrees 0 … 360.
double SunEclipticLongitude(double d);

// Rise and set of the Sun at the place (east and north positive) on the date,
// when its centre, or with fUpperLimb its upper limb, crosses altitudeDeg.
SUNRISESET SunRiseSet(int64_t year, int month, int day, double longitudeDeg, double latitudeDeg,
                      double altitudeDeg, bool fUpperLimb);
