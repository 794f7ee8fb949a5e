// The clock the program shows: the system's, or a simulated one that starts
// at an instant, runs faster by a whole factor and can be held.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/win/pmext.h"

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// 2026-01-01 00:00:00 UTC
constexpr long long kNewYearMs = 1767225600LL * 1000;

class Clock : public ::testing::Test {
protected:
    void TearDown() override { WinUseSystemClock(); }

    static long long ElapsedMs(Steady::time_point since)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - since).count();
    }
};

TEST_F(Clock, WithoutASimulatedClockItIsTheSystemsAndCannotBeHeld)
{
    const long long system = static_cast<long long>(std::time(nullptr)) * 1000;
    EXPECT_NEAR(WinQueryClockTime(), system, 2000);
    EXPECT_EQ(WinQueryClockSpeed(), 0u);
    EXPECT_EQ(WinClockTimeout(60005), 60005u);
    EXPECT_FALSE(WinHoldClock(TRUE));
    EXPECT_NEAR(WinQueryClockTime(), system, 2000);
}

TEST_F(Clock, ASimulatedClockStartsAtItsInstantAndRunsAtItsSpeed)
{
    const Steady::time_point before = Steady::now();
    ASSERT_TRUE(WinSetSimulatedClock(kNewYearMs, 1000));
    const long long first = WinQueryClockTime();
    EXPECT_GE(first, kNewYearMs);
    EXPECT_LE(first, kNewYearMs + ElapsedMs(before) * 1000 + 1000);
    EXPECT_EQ(WinQueryClockSpeed(), 1000u);
    std::this_thread::sleep_for(50ms);
    const long long later = WinQueryClockTime();
    EXPECT_GE(later - kNewYearMs, 50 * 1000);
    EXPECT_LE(later - kNewYearMs, (ElapsedMs(before) + 1) * 1000);
}

TEST_F(Clock, SpeedsOutsideTheRangeAreRefusedAndChangeNothing)
{
    for (ULONG speed : {0ul, WIN_CLOCK_MAX_SPEED + 1ul}) {
        SCOPED_TRACE(speed);
        EXPECT_FALSE(WinSetSimulatedClock(kNewYearMs, speed));
        EXPECT_EQ(WinQueryClockSpeed(), 0u);
        EXPECT_NEAR(WinQueryClockTime(), static_cast<long long>(std::time(nullptr)) * 1000, 2000);
    }
}

// A timer waits the real time in which the simulated clock moves on by the
// wait, never less: a tick that came early would only have to wait again.
TEST_F(Clock, TimeoutsShrinkByTheSpeedRoundedUp)
{
    struct Row {
        const char* name;
        ULONG speed;
        ULONG clockMs;
        ULONG realMs;
    } rows[] = {
        {"real speed", 1, 60005, 60005},
        {"a minute at 60", 60, 60000, 1000},
        {"a minute and a little at 60", 60, 60005, 1001},
        {"a minute at 43200", 43200, 60005, 2},
        {"a millisecond at any speed", 43200, 1, 1},
        {"no wait", 60, 0, 0},
        {"a minute at the highest speed", WIN_CLOCK_MAX_SPEED, 60005, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WinSetSimulatedClock(kNewYearMs, row.speed));
        EXPECT_EQ(WinClockTimeout(row.clockMs), row.realMs);
    }
}

TEST_F(Clock, AHeldClockStandsStillAndRunsOnFromWhereItStood)
{
    ASSERT_TRUE(WinSetSimulatedClock(kNewYearMs, 1000));
    ASSERT_TRUE(WinHoldClock(TRUE));
    const long long held = WinQueryClockTime();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(WinQueryClockTime(), held);
    EXPECT_EQ(WinClockTimeout(60005), 60005u);
    ASSERT_TRUE(WinHoldClock(TRUE));
    EXPECT_EQ(WinQueryClockTime(), held);

    const Steady::time_point released = Steady::now();
    ASSERT_TRUE(WinHoldClock(FALSE));
    std::this_thread::sleep_for(20ms);
    const long long later = WinQueryClockTime();
    EXPECT_GE(later - held, 20 * 1000);
    EXPECT_LE(later - held, (ElapsedMs(released) + 1) * 1000);
    EXPECT_EQ(WinClockTimeout(60005), 61u);
}

}  // namespace
