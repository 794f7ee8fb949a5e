// HORAVELD_SIMULATED_TIME: read whole or refused, never half used.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/SimulatedTime.h"
#include "platform/win/pmext.h"
#include "tests/support/ScopedEnv.h"

namespace {

// 2026-01-01 00:00:00 UTC
constexpr int64_t kNewYear = 1767225600;

TEST(SimulatedTime, ReadsAStartAndASpeed)
{
    struct Row {
        const char* name;
        const char* text;
        int64_t start;
        uint32_t speed;
    } rows[] = {
        {"UTC with seconds", "2026-01-01T00:00:00Z,60", kNewYear, 60},
        {"UTC without seconds", "2026-01-01T00:00Z,60", kNewYear, 60},
        {"seconds since 1970", "1767225600,3600", kNewYear, 3600},
        {"real speed", "2026-01-01T00:00:00Z,1", kNewYear, 1},
        {"the highest speed", "2026-01-01T00:00:00Z,1000000", kNewYear, 1000000},
        {"the earliest start", "1,60", 1, 60},
        {"the latest start", "4294967295,60", 4294967295LL, 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<SimulatedTime> t = ParseSimulatedTime(row.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->startSeconds, row.start);
        EXPECT_EQ(t->speed, row.speed);
    }
}

TEST(SimulatedTime, RefusesAnythingElse)
{
    struct Row {
        const char* name;
        const char* text;
    } rows[] = {
        {"a start alone", "2026-01-01T00:00:00Z"},
        {"no speed", "2026-01-01T00:00:00Z,"},
        {"no start", ",60"},
        {"a speed of 0", "2026-01-01T00:00:00Z,0"},
        {"too fast", "2026-01-01T00:00:00Z,1000001"},
        {"a negative speed", "2026-01-01T00:00:00Z,-60"},
        {"a fraction", "2026-01-01T00:00:00Z,1.5"},
        {"a unit after the speed", "2026-01-01T00:00:00Z,60x"},
        {"a space after the comma", "2026-01-01T00:00:00Z, 60"},
        {"a space before the comma", "2026-01-01T00:00:00Z ,60"},
        {"a third part", "2026-01-01T00:00:00Z,60,1"},
        {"a local time", "2026-01-01T00:00:00,60"},
        {"a day that is not", "2026-02-30T00:00:00Z,60"},
        {"before the clocks' range", "0,60"},
        {"after the clocks' range", "4294967296,60"},
        {"a semicolon", "2026-01-01T00:00:00Z;60"},
        {"words", "tomorrow,fast"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ParseSimulatedTime(row.text));
    }
}

class SimulatedTimeFromEnvironment : public ::testing::Test {
protected:
    ScopedEnv variable{SIMULATED_TIME_VARIABLE, nullptr};
    std::string error;

    void TearDown() override { WinUseSystemClock(); }

    static bool ShowsTheSystemsTime()
    {
        return WinQueryClockSpeed() == 0 &&
               std::abs(WinQueryClockTime() - static_cast<long long>(std::time(nullptr)) * 1000) < 2000;
    }
};

TEST_F(SimulatedTimeFromEnvironment, UnsetOrEmptyLeavesTheSystemsClock)
{
    EXPECT_EQ(UseSimulatedTimeFromEnvironment(error), SimulatedTimeUse::SystemClock);
    EXPECT_TRUE(ShowsTheSystemsTime());
    variable.Set("");
    EXPECT_EQ(UseSimulatedTimeFromEnvironment(error), SimulatedTimeUse::SystemClock);
    EXPECT_TRUE(ShowsTheSystemsTime());
    EXPECT_EQ(error, "");
}

TEST_F(SimulatedTimeFromEnvironment, AValueThatCannotBeReadIsRefusedWithItsText)
{
    variable.Set("2026-01-01T00:00:00Z,sixty");
    EXPECT_EQ(UseSimulatedTimeFromEnvironment(error), SimulatedTimeUse::Refused);
    EXPECT_NE(error.find(SIMULATED_TIME_VARIABLE "='2026-01-01T00:00:00Z,sixty'"), std::string::npos) << error;
    // Not half used: the start that could be read is not taken either.
    EXPECT_TRUE(ShowsTheSystemsTime());
}

TEST_F(SimulatedTimeFromEnvironment, AValueThatCanBeReadSetsTheClock)
{
    variable.Set("2026-01-01T00:00:00Z,60");
    EXPECT_EQ(UseSimulatedTimeFromEnvironment(error), SimulatedTimeUse::Simulated);
    EXPECT_EQ(WinQueryClockSpeed(), 60u);
    EXPECT_GE(WinQueryClockTime(), kNewYear * 1000);
    EXPECT_LT(WinQueryClockTime(), (kNewYear + 60) * 1000);
}

}  // namespace
