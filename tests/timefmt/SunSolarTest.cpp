// The solar ephemeris: the day count, the Sun's place, and rise and set at
// places from the equator to the polar circle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/support/UtcTime.h"
#include "timefmt/Solar.h"

namespace {

// The instant a panel makes of an hour count: 00:00 UT of the date plus whole seconds.
time_t InstantOf(int year, int month, int day, double hoursUT)
{
    return Utc(year, month, day) + static_cast<time_t>(std::floor(hoursUT * 3600.0));
}

double Degrees(int degrees, int minutes) { return degrees < 0 ? degrees - minutes / 60.0 : degrees + minutes / 60.0; }

// ---------------------------------------------------------------------------
// Day count

TEST(SolarDays, CountFromTheEpochAcrossTheValidCenturies)
{
    // The formula leaves out the century rule, so it holds from 1900-03-01 to
    // 2100-02-28; every date of that span is one day after the one before.
    const time_t epoch = Utc(2000, 1, 1);
    for (time_t t = Utc(1900, 3, 1); t <= Utc(2100, 2, 28); t += 86400) {
        struct tm d;
        gmtime_r(&t, &d);
        const int64_t expected = (t - epoch) / 86400 + 1;
        ASSERT_EQ(DaysSince2000Jan0(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday), expected) << UtcText(t);
    }
}

TEST(SolarDays, NamedDates)
{
    struct Row {
        const char* name;
        int year, month, day;
        int64_t expected;
    };
    const Row rows[] = {
        {"the epoch's first day", 2000, 1, 1, 1},
        {"leap day 2000", 2000, 2, 29, 60},
        {"after the leap day", 2000, 3, 1, 61},
        {"before the epoch", 1999, 12, 31, 0},
        {"equinox 2024", 2024, 3, 20, 8846},
        {"a year far outside the span keeps 64-bit arithmetic", 10000000, 1, 1, 3651769501},
    };
    for (const Row& r : rows) EXPECT_EQ(DaysSince2000Jan0(r.year, r.month, r.day), r.expected) << r.name;
}

// ---------------------------------------------------------------------------
// The Sun's place

TEST(SolarPlace, SeasonsAndDistance)
{
    constexpr double kNotChecked = NAN;
    struct Row {
        const char* name;
        int year, month, day;
        double hoursUT;
        double rightAscensionDeg, declinationDeg, distanceAU;
    };
    // Almanac instants of 2024; the low-precision elements are good to about 0.02°.
    const Row rows[] = {
        {"March equinox", 2024, 3, 20, 3.1, 0.0, 0.0, kNotChecked},
        {"June solstice", 2024, 6, 20, 20.85, 90.0, 23.436, kNotChecked},
        {"December solstice", 2024, 12, 21, 9.35, -90.0, -23.436, kNotChecked},
        {"perihelion", 2024, 1, 3, 0.65, kNotChecked, kNotChecked, 0.98331},
        {"aphelion", 2024, 7, 5, 5.1, kNotChecked, kNotChecked, 1.01673},
    };
    for (const Row& r : rows) {
        const double d = static_cast<double>(DaysSince2000Jan0(r.year, r.month, r.day)) + r.hoursUT / 24.0;
        const SUNRADEC sun = SunRaDec(d);
        if (!std::isnan(r.rightAscensionDeg)) {
            EXPECT_NEAR(sun.rightAscensionDeg, r.rightAscensionDeg, 0.05) << r.name;
        }
        if (!std::isnan(r.declinationDeg)) {
            EXPECT_NEAR(sun.declinationDeg, r.declinationDeg, 0.02) << r.name;
        }
        if (!std::isnan(r.distanceAU)) {
            EXPECT_NEAR(sun.distanceAU, r.distanceAU, 0.0002) << r.name;
        }
    }
}

// ---------------------------------------------------------------------------
// Rise and set

struct RiseSetRow {
    const char* name;
    int latDegrees, latMinutes, lonDegrees, lonMinutes;
    int year, month, day;
    int status;
    const char* sunrise;  // UTC
    const char* sunset;
};

TEST(SolarRiseSet, InstantsToTheSecond)
{
    const RiseSetRow rows[] = {
        {"New York, equinox", 40, 43, -74, 0, 2024, 3, 20, SUN_CROSSES, "2024-03-20 10:57:57", "2024-03-20 23:08:32"},
        {"Sydney, rise before 00:00 UT", -33, 52, 151, 13, 2024, 12, 21, SUN_CROSSES, "2024-12-20 18:40:52",
         "2024-12-21 09:05:35"},
        {"Svalbard, midnight sun", 78, 13, 15, 38, 2024, 6, 21, SUN_STAYS_ABOVE, "2024-06-20 22:59:23",
         "2024-06-21 22:59:23"},
        {"Svalbard, polar night", 78, 13, 15, 38, 2024, 12, 21, SUN_STAYS_BELOW, "2024-12-21 10:55:45",
         "2024-12-21 10:55:45"},
        {"0°/0°, the epoch's first day", 0, 0, 0, 0, 2000, 1, 1, SUN_CROSSES, "2000-01-01 05:59:35",
         "2000-01-01 18:07:01"},
        {"North Pole in June", 90, 0, 0, 0, 2024, 6, 21, SUN_STAYS_ABOVE, "2024-06-21 00:01:55", "2024-06-22 00:01:55"},
        {"South Pole in June", -90, 0, 0, 0, 2024, 6, 21, SUN_STAYS_BELOW, "2024-06-21 12:01:55",
         "2024-06-21 12:01:55"},
    };
    for (const RiseSetRow& r : rows) {
        const SUNRISESET s = SunRiseSet(r.year, r.month, r.day, Degrees(r.lonDegrees, r.lonMinutes),
                                        Degrees(r.latDegrees, r.latMinutes), kSunriseAltitudeDeg, true);
        EXPECT_EQ(s.status, r.status) << r.name;
        EXPECT_EQ(UtcText(InstantOf(r.year, r.month, r.day, s.riseHoursUT)), r.sunrise) << r.name;
        EXPECT_EQ(UtcText(InstantOf(r.year, r.month, r.day, s.setHoursUT)), r.sunset) << r.name;
    }
}

TEST(SolarRiseSet, SouthernMinutesAddToTheMagnitude)
{
    // 33°52' S is -33.8667; reading the minutes as positive (-32.1333) moves
    // the sunrise by minutes.
    const SUNRISESET right = SunRiseSet(2024, 12, 21, 151 + 13 / 60.0, -(33 + 52 / 60.0), kSunriseAltitudeDeg, true);
    const SUNRISESET wrong = SunRiseSet(2024, 12, 21, 151 + 13 / 60.0, -33 + 52 / 60.0, kSunriseAltitudeDeg, true);
    EXPECT_NEAR(right.riseHoursUT, -5.3187, 0.0001);
    EXPECT_GT(std::fabs(right.riseHoursUT - wrong.riseHoursUT) * 60.0, 4.0);
}

TEST(SolarRiseSet, TransitFollowsTheEquationOfTime)
{
    struct Row {
        const char* name;
        int month, day;
        double longitudeDeg;
        double transitHoursUT;  // almanac
    };
    const Row rows[] = {
        {"sundial fast, Greenwich", 11, 3, 0.0, 11.7261},
        {"sundial slow, Greenwich", 2, 11, 0.0, 12.2372},
        {"90° E is six hours earlier", 11, 3, 90.0, 5.7261},
        {"90° W is six hours later", 2, 11, -90.0, 18.2372},
        {"180° E transits around 00:00 UT", 6, 21, 180.0, 0.03},
        {"180° W too, not at 24:00", 6, 21, -180.0, 0.03},
    };
    for (const Row& r : rows) {
        const SUNRISESET s = SunRiseSet(2024, r.month, r.day, r.longitudeDeg, 0.0, kSunriseAltitudeDeg, true);
        EXPECT_NEAR((s.riseHoursUT + s.setHoursUT) / 2.0, r.transitHoursUT, 0.01) << r.name;
    }
}

TEST(SolarRiseSet, EveryDayOfAYearIsConsistent)
{
    struct Place {
        const char* name;
        double latitudeDeg, longitudeDeg;
    };
    const Place places[] = {
        {"equator", 0.0, 0.0}, {"New York", 40.7167, -74.0}, {"Sydney", -33.8667, 151.2167},
        {"Svalbard", 78.2167, 15.6333}, {"date line", -15.0, 179.9},
    };
    for (const Place& p : places) {
        for (time_t t = Utc(2024, 1, 1); t < Utc(2025, 1, 1); t += 86400) {
            struct tm d;
            gmtime_r(&t, &d);
            const SUNRISESET s = SunRiseSet(2024, d.tm_mon + 1, d.tm_mday, p.longitudeDeg, p.latitudeDeg,
                                            kSunriseAltitudeDeg, true);
            const double transit = (s.riseHoursUT + s.setHoursUT) / 2.0;
            const double length = s.setHoursUT - s.riseHoursUT;
            const std::string where = std::string(p.name) + " " + UtcText(t);
            // Local mean noon, give or take the equation of time (under 17
            // minutes); near the date line the transit may fall a day apart.
            EXPECT_NEAR(std::remainder(transit - (12.0 - p.longitudeDeg / 15.0), 24.0), 0.0, 0.28) << where;
            EXPECT_TRUE(transit > -12.0 && transit < 36.0) << where;
            switch (s.status) {
            case SUN_CROSSES: EXPECT_TRUE(length > 0.0 && length < 24.0) << where; break;
            case SUN_STAYS_ABOVE: EXPECT_DOUBLE_EQ(length, 24.0) << where; break;
            case SUN_STAYS_BELOW: EXPECT_DOUBLE_EQ(length, 0.0) << where; break;
            default: ADD_FAILURE() << "status " << s.status << " " << where;
            }
            if (p.latitudeDeg < 60.0) {
                EXPECT_EQ(s.status, SUN_CROSSES) << where;
            }
        }
    }
}

TEST(SolarRiseSet, UpperLimbLengthensTheDay)
{
    const double lon = -74.0, lat = 40.7167;
    const SUNRISESET limb = SunRiseSet(2024, 3, 20, lon, lat, kSunriseAltitudeDeg, true);
    const SUNRISESET centre = SunRiseSet(2024, 3, 20, lon, lat, kSunriseAltitudeDeg, false);
    const SUNRISESET horizon = SunRiseSet(2024, 3, 20, lon, lat, 0.0, false);
    EXPECT_DOUBLE_EQ(limb.riseHoursUT + limb.setHoursUT, centre.riseHoursUT + centre.setHoursUT);
    // The Sun's radius (16') takes about a minute at each end at 40° N in March.
    EXPECT_NEAR((centre.riseHoursUT - limb.riseHoursUT) * 60.0, 1.4, 0.3);
    // 35' of refraction, about 3 minutes at each end.
    EXPECT_NEAR((horizon.riseHoursUT - centre.riseHoursUT) * 60.0, 3.1, 0.4);
}

}  // namespace
