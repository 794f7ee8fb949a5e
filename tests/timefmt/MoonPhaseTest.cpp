#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "record/Calendar.h"
#include "timefmt/MoonPhase.h"

namespace {

// The principal phases in UTC, from Fred Espenak's tables (astropixels.com):
// "2026 Phases of the Moon" and "2027 Phases of the Moon" (astrocal2027mst,
// Mountain Standard Time plus 7 hours). The 2026 full moons agree with the
// Eastern-time list published by crbcnews.com ("2026 Full Moon Calendar"),
// and January 2026 with timeanddate.com ("Moon Phase Times January 2026").
// Rows whose time lies within an hour of midnight are the ones that catch an
// error of the ephemeris.
struct PhaseCase {
    int phase;  // 0 new, 1 first quarter, 2 full, 3 last quarter
    int year, month, day;
};

const PhaseCase kPublished[] = {
    // 2026, new moons
    {0, 2026, 1, 18},
    {0, 2026, 2, 17},
    {0, 2026, 3, 19},
    {0, 2026, 4, 17},
    {0, 2026, 5, 16},
    {0, 2026, 6, 15},
    {0, 2026, 7, 14},
    {0, 2026, 8, 12},
    {0, 2026, 9, 11},
    {0, 2026, 10, 10},
    {0, 2026, 11, 9},
    {0, 2026, 12, 9},  // 00:52
    // 2026, first quarters
    {1, 2026, 1, 26},
    {1, 2026, 2, 24},
    {1, 2026, 3, 25},
    {1, 2026, 4, 24},
    {1, 2026, 5, 23},
    {1, 2026, 6, 21},
    {1, 2026, 7, 21},
    {1, 2026, 8, 20},
    {1, 2026, 9, 18},
    {1, 2026, 10, 18},
    {1, 2026, 11, 17},
    {1, 2026, 12, 17},
    // 2026, full moons
    {2, 2026, 1, 3},
    {2, 2026, 2, 1},
    {2, 2026, 3, 3},
    {2, 2026, 4, 2},
    {2, 2026, 5, 1},
    {2, 2026, 5, 31},
    {2, 2026, 6, 29},  // 23:57
    {2, 2026, 7, 29},
    {2, 2026, 8, 28},
    {2, 2026, 9, 26},
    {2, 2026, 10, 26},
    {2, 2026, 11, 24},
    {2, 2026, 12, 24},  // 01:28
    // 2026, last quarters
    {3, 2026, 1, 10},
    {3, 2026, 2, 9},
    {3, 2026, 3, 11},
    {3, 2026, 4, 10},
    {3, 2026, 5, 9},
    {3, 2026, 6, 8},
    {3, 2026, 7, 7},
    {3, 2026, 8, 6},
    {3, 2026, 9, 4},
    {3, 2026, 10, 3},
    {3, 2026, 11, 1},
    {3, 2026, 12, 1},
    {3, 2026, 12, 30},
    // 2027, new moons
    {0, 2027, 1, 7},
    {0, 2027, 2, 6},
    {0, 2027, 3, 8},
    {0, 2027, 4, 6},
    {0, 2027, 5, 6},
    {0, 2027, 6, 4},
    {0, 2027, 7, 4},
    {0, 2027, 8, 2},
    {0, 2027, 8, 31},
    {0, 2027, 9, 30},
    {0, 2027, 10, 29},
    {0, 2027, 11, 28},
    {0, 2027, 12, 27},
    // 2027, first quarters
    {1, 2027, 1, 15},
    {1, 2027, 2, 14},
    {1, 2027, 3, 15},
    {1, 2027, 4, 13},
    {1, 2027, 5, 13},
    {1, 2027, 6, 11},
    {1, 2027, 7, 10},
    {1, 2027, 8, 9},
    {1, 2027, 9, 7},
    {1, 2027, 10, 7},
    {1, 2027, 11, 6},
    {1, 2027, 12, 6},
    // 2027, full moons
    {2, 2027, 1, 22},
    {2, 2027, 2, 20},
    {2, 2027, 3, 22},
    {2, 2027, 4, 20},
    {2, 2027, 5, 20},
    {2, 2027, 6, 19},  // 00:44
    {2, 2027, 7, 18},
    {2, 2027, 8, 17},
    {2, 2027, 9, 15},
    {2, 2027, 10, 15},
    {2, 2027, 11, 14},
    {2, 2027, 12, 13},
    // 2027, last quarters
    {3, 2027, 1, 29},
    {3, 2027, 2, 28},
    {3, 2027, 3, 30},  // 00:54
    {3, 2027, 4, 28},
    {3, 2027, 5, 28},
    {3, 2027, 6, 27},
    {3, 2027, 7, 26},
    {3, 2027, 8, 25},
    {3, 2027, 9, 23},
    {3, 2027, 10, 22},
    {3, 2027, 11, 21},  // 00:48
    {3, 2027, 12, 20},
};

// How far the elongation is past the phase's angle, -180 … 180.
double PastPhase(double t, int phase)
{
    const double a = std::fmod(MoonPhaseAt(t).elongationDeg - 90.0 * phase + 720.0, 360.0);
    return a >= 180.0 ? a - 360.0 : a;
}

TEST(MoonPhase, PrincipalPhasesFallOnThePublishedUtcDays)
{
    for (const PhaseCase& c : kPublished) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " on " + std::to_string(c.year) + "-" +
                     std::to_string(c.month) + "-" + std::to_string(c.day));
        const double start = double(DaysFromCivil(c.year, c.month, c.day)) * 86400.0;
        EXPECT_LT(PastPhase(start, c.phase), 0.0) << "not yet at the day's start";
        EXPECT_GE(PastPhase(start + 86400.0, c.phase), 0.0) << "reached by the day's end";
    }
}

TEST(MoonPhase, LitFractionAndWaxingFollowTheElongation)
{
    const double fullAt = double(DaysFromCivil(2027, 1, 22)) * 86400.0 + 12 * 3600.0 + 17 * 60.0;
    const double newAt = double(DaysFromCivil(2027, 1, 7)) * 86400.0 + 20 * 3600.0 + 24 * 60.0;
    EXPECT_GT(MoonPhaseAt(fullAt).illuminated, 0.99);
    EXPECT_LT(MoonPhaseAt(newAt).illuminated, 0.01);
    const MOONPHASE firstQuarter = MoonPhaseAt((newAt + fullAt) / 2);
    EXPECT_TRUE(IsWaxing(firstQuarter));
    EXPECT_NEAR(firstQuarter.illuminated, 0.5, 0.1);
    EXPECT_FALSE(IsWaxing(MoonPhaseAt(fullAt + 7 * 86400.0))) << "a week after full it wanes";
}

TEST(MoonPhase, APanelKeepsItsPhaseUntilTheInstantMovesOnAnHour)
{
    WTDPANELINST inst = {};
    inst.flFlags = WTDF_COORDS;
    inst.dLastTime = 1800000000;
    EXPECT_TRUE(UpdateMoonPhase(&inst));
    const double elongation = inst.dMoonElongation;
    inst.dLastTime += 1800;
    EXPECT_FALSE(UpdateMoonPhase(&inst)) << "half an hour later the phase stays";
    inst.dLastTime -= 15 * 86400.0;  // travelled back half a month
    EXPECT_TRUE(UpdateMoonPhase(&inst));
    EXPECT_GT(std::abs(std::remainder(inst.dMoonElongation - elongation, 360.0)), 150.0) << "half a cycle away";
    inst.flFlags = 0;
    inst.dLastTime += 5 * 86400.0;
    EXPECT_FALSE(UpdateMoonPhase(&inst)) << "no moon without coordinates";
}

}  // namespace
