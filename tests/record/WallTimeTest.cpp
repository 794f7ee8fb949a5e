// A wall-clock time typed for a clock, turned into the instant at which the
// clock shows it: also on the days the clocks are turned forward or back.
#include <gtest/gtest.h>

#include <cstring>

#include "record/PanelZone.h"
#include "tests/support/UtcTime.h"

namespace {

class WallTime : public ::testing::Test {
protected:
    WTDPANELINST inst{};

    void TearDown() override { FreePanelZone(&inst); }

    void UseZone(const char* rule)
    {
        std::strncpy(inst.szTZ, rule, sizeof inst.szTZ - 1);
        ParsePanelZone(&inst);
    }
};

// A clock's date and time, counted as UTC counts its own.
int64_t Wall(int y, int m, int d, int hh, int mm)
{
    return Utc(y, m, d, hh, mm);
}

const char* MatchName(WallTimeMatch m)
{
    switch (m) {
    case WallTimeMatch::Exact: return "Exact";
    case WallTimeMatch::Repeated: return "Repeated";
    case WallTimeMatch::Skipped: return "Skipped";
    case WallTimeMatch::None: return "None";
    }
    return "?";
}

TEST_F(WallTime, EachTimeFindsItsInstantAndSaysWhenItHadNoneOrTwo)
{
    struct Row {
        const char* name;
        const char* zone;
        int64_t wall;
        WallTimeMatch match;
        int64_t utc;
    } rows[] = {
        {"UTC", "", Wall(2026, 12, 24, 15, 0), WallTimeMatch::Exact, Utc(2026, 12, 24, 15, 0)},
        {"half-hour zone", "Asia/Kolkata", Wall(2026, 12, 24, 9, 30), WallTimeMatch::Exact, Utc(2026, 12, 24, 4, 0)},
        {"Berlin in winter", "Europe/Berlin", Wall(2027, 1, 10, 9, 30), WallTimeMatch::Exact, Utc(2027, 1, 10, 8, 30)},
        {"Berlin in summer", "Europe/Berlin", Wall(2027, 7, 1, 21, 30), WallTimeMatch::Exact, Utc(2027, 7, 1, 19, 30)},
        // Sunday 28 March 2027: 02:00 CET becomes 03:00 CEST.
        {"Berlin, in the spring gap", "Europe/Berlin", Wall(2027, 3, 28, 2, 30), WallTimeMatch::Skipped,
         Utc(2027, 3, 28, 1, 0)},
        {"Berlin, the gap's first minute", "Europe/Berlin", Wall(2027, 3, 28, 2, 0), WallTimeMatch::Skipped,
         Utc(2027, 3, 28, 1, 0)},
        {"Berlin, just after the gap", "Europe/Berlin", Wall(2027, 3, 28, 3, 0), WallTimeMatch::Exact,
         Utc(2027, 3, 28, 1, 0)},
        {"Berlin, just before the gap", "Europe/Berlin", Wall(2027, 3, 28, 1, 59), WallTimeMatch::Exact,
         Utc(2027, 3, 28, 0, 59)},
        // Sunday 31 October 2027: 03:00 CEST becomes 02:00 CET.
        {"Berlin, twice in autumn", "Europe/Berlin", Wall(2027, 10, 31, 2, 30), WallTimeMatch::Repeated,
         Utc(2027, 10, 31, 0, 30)},
        // Sunday 14 March 2027, 02:00 EST becomes 03:00 EDT.
        {"New York, POSIX rule, in the gap", "EST5EDT,M3.2.0,M11.1.0", Wall(2027, 3, 14, 2, 30),
         WallTimeMatch::Skipped, Utc(2027, 3, 14, 7, 0)},
        // Sunday 3 October 2027, 02:00 AEST becomes 03:00 AEDT.
        {"Sydney, southern spring gap", "Australia/Sydney", Wall(2027, 10, 3, 2, 30), WallTimeMatch::Skipped,
         Utc(2027, 10, 2, 16, 0)},
        // Lord Howe turns its clocks by half an hour.
        {"Lord Howe, half-hour gap", "Australia/Lord_Howe", Wall(2027, 10, 3, 2, 15), WallTimeMatch::Skipped,
         Utc(2027, 10, 2, 15, 30)},
        {"OS/2 rule, in the gap", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", Wall(2027, 3, 28, 2, 30),
         WallTimeMatch::Skipped, Utc(2027, 3, 28, 1, 0)},
    };
    for (const Row& r : rows) {
        UseZone(r.zone);
        int64_t t = 0;
        const WallTimeMatch match = PanelInstantOfWallTime(&inst, r.wall, &t);
        EXPECT_STREQ(MatchName(match), MatchName(r.match)) << r.name;
        EXPECT_EQ(t, r.utc) << r.name << ": " << (t - r.utc) / 60 << " minutes off";
    }
}

TEST_F(WallTime, ATimeBeyondWhatTheClockCanShowHasNoInstant)
{
    int64_t t = 0;
    EXPECT_EQ(PanelInstantOfWallTime(&inst, Wall(2200, 1, 1, 0, 0), &t), WallTimeMatch::None);
}

}  // namespace
