// Timer 2 and the tick: the time is read from a clock the tests move, so that
// a tick within the same second, a clock set forward or back and the wait
// for the next change can be seen.
#include "FakeClockFixture.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "app/HoraveldWindow.h"
#include "app/TickTimer.h"
#include "panel/DisplayPanel.h"
#include "tests/support/ScopedEnv.h"

namespace {

// 2024-03-20 12:00:00 UTC
constexpr long long kNoonMs = 1710936000LL * 1000;


std::string TimeText(HWND hwndPanel)
{
    PANELTEXTS texts;
    return QueryPanelTexts(hwndPanel, &texts) ? texts.pszTime : "";
}

// The time text a clock with the format "%H.%M.%S" in UTC shows at t.
std::string UtcText(long long ms)
{
    const time_t t = static_cast<time_t>(ms / 1000);
    struct tm tm;
    gmtime_r(&t, &tm);
    char sz[16];
    std::strftime(sz, sizeof sz, "%H.%M.%S", &tm);
    return sz;
}

class TickTimerTest : public FakeClockFixture<kNoonMs> {
protected:

    // Clocks as the start creates them, from records with the given formats.
    void StartWith(std::initializer_list<std::pair<const char*, const char16_t*>> zonesAndFormats)
    {
        USHORT i = 0;
        for (const auto& [zone, format] : zonesAndFormats) {
            WTDPANELDATA d = Record(i, zone, u"Clock");
            d.flFlags &= ~WTDF_COORDS;
            UniStrcpy(d.uniTimeFormat, format);
            Put({{Key("WTDPanel", i), Bytes(d)}});
            ++i;
        }
        Put({{"Count", Number(i, 2)}});
        Restart();
    }
};

TEST_F(TickTimerTest, ATickThatFindsNoNewSecondChangesNothing)
{
    StartWith({{"UTC0", u"%H.%M.%S"}, {"EST5EDT", u"%H.%M.%S"}});
    fakeNowMs = kNoonMs + 100;
    TimerTick(client);
    ASSERT_EQ(TimeText(app.panels[0]), "12.00.00");
    const ULONG nextTick = app.nextTick, tickCount = app.tickCount;
    RECTL rcl[8];
    for (USHORT i = 0; i < app.count; ++i) WinTakeInvalidatedRects(app.panels[i], rcl, 8);
    fakeNowMs = kNoonMs + 900;
    TimerTick(client);
    for (USHORT i = 0; i < app.count; ++i) EXPECT_EQ(WinTakeInvalidatedRects(app.panels[i], rcl, 8), 0u) << i;
    EXPECT_EQ(TimeText(app.panels[0]), "12.00.00");
    EXPECT_EQ(app.lastTick, ULONG(kNoonMs / 1000));
    EXPECT_EQ(app.nextTick, nextTick);
    EXPECT_EQ(app.tickCount, tickCount);
}

// Set forward or back, or woken after a sleep: the next tick shows the second
// the clock says, whichever way it went.
TEST_F(TickTimerTest, AfterTheClockJumpsTheNextTickShowsItsSecond)
{
    struct Row {
        const char* name;
        long long jumpMs;
    } rows[] = {
        {"a second on", 1000},
        {"an hour on", 3600 * 1000},
        {"a day on, as after a sleep", 86400 * 1000},
        {"a second back", -1000},
        {"an hour back", -3600 * 1000},
        {"a year back", -366LL * 86400 * 1000},
    };
    StartWith({{"UTC0", u"%H.%M.%S"}, {"UTC0", u"%H.%M"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fakeNowMs = kNoonMs + 250;
        TimerTick(client);
        ASSERT_EQ(TimeText(app.panels[0]), "12.00.00");
        const ULONG tickCount = app.tickCount;
        fakeNowMs += row.jumpMs;
        TimerTick(client);
        EXPECT_EQ(app.tickCount, tickCount + 1);
        EXPECT_EQ(TimeText(app.panels[0]), UtcText(fakeNowMs));
        EXPECT_EQ(TimeText(app.panels[1]), UtcText(fakeNowMs).substr(0, 5));
        EXPECT_EQ(app.lastTick, ULONG(fakeNowMs / 1000));
    }
}

// The wait from now to the tick of the next change, a few milliseconds into
// its second; never past a minute, never less than a millisecond.
TEST_F(TickTimerTest, TheTimerWaitsForTheSecondOfTheNextChange)
{
    const ULONG s = ULONG(kNoonMs / 1000);
    struct Row {
        const char* name;
        ULONG nextTick;
        long long nowMs;
        ULONG delay;
    } rows[] = {
        {"the next second", s + 1, kNoonMs + 300, 700 + TICK_DELAY_MS},
        {"at the very start of a second", s + 1, kNoonMs, 1000 + TICK_DELAY_MS},
        {"the next minute", s + 60, kNoonMs + 300, 59700 + TICK_DELAY_MS},
        {"a sunrise in twelve seconds", s + 12, kNoonMs + 999, 11001 + TICK_DELAY_MS},
        {"nothing known: the next second", 0, kNoonMs + 300, 700 + TICK_DELAY_MS},
        {"already past, after the clock went on", s - 30, kNoonMs + 300, 700 + TICK_DELAY_MS},
        {"an hour away: a minute at most", s + 3600, kNoonMs, 60000 + TICK_DELAY_MS},
        {"a tick a little early", s + 1, kNoonMs + 1000 - 2, 2 + TICK_DELAY_MS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.nextTick = row.nextTick;
        EXPECT_EQ(TickDelay(&app, row.nowMs), row.delay);
    }
}

TEST_F(TickTimerTest, WithoutSecondsTheClocksWaitForTheNextMinute)
{
    StartWith({{"UTC0", u"%H.%M"}, {"Asia/Kolkata", u"%H:%M"}});
    fakeNowMs = kNoonMs + 20 * 1000 + 400;
    TimerTick(client);
    EXPECT_EQ(app.nextTick, ULONG(kNoonMs / 1000) + 60);
    StartWith({{"UTC0", u"%H.%M"}, {"UTC0", u"%H.%M.%S"}});
    fakeNowMs += 1000;
    TimerTick(client);
    EXPECT_EQ(app.nextTick, ULONG(kNoonMs / 1000) + 22) << "one clock with seconds wakes them every second";
}

// A clock given seconds while the timer sleeps for a minute shows them from
// the next second on.
TEST_F(TickTimerTest, AClockThatGainsSecondsIsTickedFromTheNextSecond)
{
    StartWith({{"UTC0", u"%H.%M"}});
    fakeNowMs = kNoonMs + 20 * 1000;
    TimerTick(client);
    ASSERT_EQ(app.nextTick, ULONG(kNoonMs / 1000) + 60);
    WinSendMsg(app.panels[0], WTDM_SETFORMATS, MPFROMP(u"%H.%M.%S"), MPVOID);
    Drain();
    EXPECT_EQ(TickDelay(&app, fakeNowMs), 1000u + TICK_DELAY_MS);
    fakeNowMs += 1000;
    TimerTick(client);
    EXPECT_EQ(TimeText(app.panels[0]), "12.00.21");
    EXPECT_EQ(app.nextTick, ULONG(kNoonMs / 1000) + 22);
}

// The program's own zone follows the system's (here through TZ, which the
// program's own zone is when set): the clocks that showed it go along, the
// others keep theirs, and the change shows from the next second.
TEST_F(TickTimerTest, AChangedSystemZoneMovesTheClocksThatShowedIt)
{
    ScopedEnv zone("TZ", "Europe/Paris");
    std::snprintf(app.envTZ, sizeof app.envTZ, "Europe/Paris");
    StartWith({{"Europe/Paris", u"%H.%M.%S"}, {"Asia/Tokyo", u"%H.%M.%S"}});
    fakeNowMs = kNoonMs;
    TimerTick(client);
    ASSERT_EQ(TimeText(app.panels[0]), "13.00.00");
    zone.Set("America/New_York");
    WinSendMsg(client, HVM_TIMECHANGED, MPVOID, MPVOID);
    EXPECT_STREQ(app.envTZ, "America/New_York");
    EXPECT_STREQ(QueryRecord(app.panels[0]).szTZ, "America/New_York");
    EXPECT_STREQ(QueryRecord(app.panels[1]).szTZ, "Asia/Tokyo");
    EXPECT_EQ(TickDelay(&app, fakeNowMs), 1000u + TICK_DELAY_MS);
    fakeNowMs += 1000;
    TimerTick(client);
    EXPECT_EQ(TimeText(app.panels[0]), "08.00.01");
    EXPECT_EQ(TimeText(app.panels[1]), "21.00.01");
}

// The tick reads the program's clock: a simulated one is what every panel shows.
TEST_F(TickTimerTest, TheTickShowsASimulatedClock)
{
    StartWith({{"UTC0", u"%H.%M.%S"}, {"Asia/Kolkata", u"%H.%M"}});
    SetTickClock(nullptr);
    ASSERT_TRUE(WinSetSimulatedClock(kNoonMs + 3600 * 1000, 60));
    ASSERT_TRUE(WinHoldClock(TRUE));
    TimerTick(client);
    EXPECT_EQ(TimeText(app.panels[0]), "13.00.00");
    EXPECT_EQ(TimeText(app.panels[1]), "18.30");
}

// Holding brings every clock to the held instant at once, whatever the
// timer was waiting for; the system's clock cannot be held.
TEST_F(TickTimerTest, HoldingTheClockTicksToTheHeldInstant)
{
    StartWith({{"UTC0", u"%H.%M"}});
    SetTickClock(nullptr);
    EXPECT_EQ(HoldTicks(client), 0u);
    ASSERT_TRUE(WinSetSimulatedClock(kNoonMs + 90 * 1000, 60));
    EXPECT_EQ(HoldTicks(client), ULONG(kNoonMs / 1000 + 90));
    EXPECT_EQ(TimeText(app.panels[0]), "12.01");
    RunTicks(client);
    EXPECT_EQ(WinQueryClockSpeed(), 60u);
}

// The day marker compares with the program's own zone, which follows the
// system's.
TEST_F(TickTimerTest, AChangedSystemZoneMovesTheLocalDateOfTheDayMarker)
{
    ScopedEnv zone("TZ", "Asia/Tokyo");
    std::snprintf(app.envTZ, sizeof app.envTZ, "Asia/Tokyo");
    StartWith({{"UTC0", u"%H.%M.%S"}});
    fakeNowMs = kNoonMs + 8LL * 3600 * 1000;  // 20:00 UTC, 05:00 of the next day in Tokyo
    TimerTick(client);
    const auto marker = [this] {
        PANELTEXTS texts;
        return QueryPanelTexts(app.panels[0], &texts) ? std::string(texts.pszDayMark) : std::string("?");
    };
    ASSERT_EQ(marker(), "-1");
    zone.Set("America/New_York");
    WinSendMsg(client, HVM_TIMECHANGED, MPVOID, MPVOID);
    EXPECT_EQ(marker(), "") << "16:00 of the same day in New York";
}

}  // namespace
