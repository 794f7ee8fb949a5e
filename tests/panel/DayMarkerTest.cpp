// The "+1" / "−1" after the date of a clock on another day than the local one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "timefmt/DayMarker.h"
#include "panel/PaintHelpers.h"
#include "tests/panel/PainterFixture.h"
#include "tests/support/UtcTime.h"

namespace {

std::u16string Text(const UniChar* p)
{
    std::u16string s;
    while (p && *p) s.push_back(static_cast<char16_t>(*p++));
    return s;
}

std::u16string Marker(LONG lDays, const char16_t* digitsFrom)
{
    UniChar from[32] = {};
    for (size_t i = 0; digitsFrom[i] && i < 31; ++i) from[i] = digitsFrom[i];
    UniChar out[16];
    FormatDayMarker(lDays, from, out, 16);
    return Text(out);
}

TEST(DayMarkerText, SignAndDigitsFollowTheDate)
{
    struct Row {
        const char* name;
        LONG lDays;
        const char16_t* date;
        const char16_t* expected;
    } rows[] = {
        {"same day: nothing", 0, u"2026-12-24", u""},
        {"tomorrow", 1, u"2026-12-25", u"+1"},
        {"yesterday, with a minus sign", -1, u"2026-12-23", u"\u22121"},
        {"two days across the date line", 2, u"2026-12-26", u"+2"},
        {"a date without digits writes ASCII", 1, u"Thursday", u"+1"},
        {"Arabic-Indic digits", 1, u"\u0662\u0660\u0662\u0666/\u0661\u0662/\u0662\u0665", u"+\u0661"},
        {"Extended Arabic-Indic digits", -1, u"\u06F1\u06F4\u06F0\u06F5", u"\u2212\u06F1"},
        {"Thai digits after a word", 1, u"\u0E1E. \u0E52\u0E55", u"+\u0E51"},
        {"Devanagari digits", 2, u"\u0968\u0966", u"+\u0968"},
    };
    for (const Row& r : rows) EXPECT_EQ(Marker(r.lDays, r.date), r.expected) << r.name;
}

TEST(DayMarkerText, CutToTheRoomGiven)
{
    UniChar out[2] = {0x55, 0x55};
    FormatDayMarker(1, nullptr, out, 2);
    EXPECT_EQ(out[0], u'+');
    EXPECT_EQ(out[1], 0);
    FormatDayMarker(1, nullptr, out, 0);  // no room: nothing written
    EXPECT_EQ(out[0], u'+');
}

TEST(DayMarkerText, OffsetCountsWholeDaysAcrossMonthsAndYears)
{
    struct tm clock = {}, local = {};
    clock.tm_year = 127, clock.tm_mon = 0, clock.tm_mday = 1;   // 2027-01-01
    local.tm_year = 126, local.tm_mon = 11, local.tm_mday = 31;  // 2026-12-31
    EXPECT_EQ(DayOffset(clock, local), 1);
    EXPECT_EQ(DayOffset(local, clock), -1);
    clock.tm_year = 124, clock.tm_mon = 2, clock.tm_mday = 1;   // 2024-03-01
    local.tm_year = 124, local.tm_mon = 1, local.tm_mday = 28;  // 2024-02-28, a leap year
    EXPECT_EQ(DayOffset(clock, local), 2);
}

class DayMarkerPanel : public paintertest::PainterTest {
protected:
    HWND Clock(PCSZ pszTZ, LONG cx = 300, LONG cy = 120, ULONG flFlags = 0)
    {
        HWND h = Panel(cx, cy, flFlags);
        WinSendMsg(h, WTDM_SETZONE, MPFROMP(pszTZ), MPVOID);
        return h;
    }
    static std::u16string Shown(HWND h)
    {
        PANELTEXTS t{};
        EXPECT_TRUE(QueryPanelTexts(h, &t));
        return Text(t.puniDayMark);
    }
    static void Tick(HWND h, int64_t t) { WinSendMsg(h, WTDM_TICK, MPFROMLONG(ULONG(t)), MPVOID); }
    static void Home(HWND h, PCSZ pszTZ, BOOL fMark = TRUE)
    {
        WinSendMsg(h, WTDM_SETHOME, MPFROMP(pszTZ), MPFROMLONG(fMark));
    }
};

TEST_F(DayMarkerPanel, MarksTheClocksDateAgainstTheLocalDate)
{
    struct Row {
        const char* name;
        PCSZ clock;
        PCSZ home;
        const char* at;  // UTC
        const char16_t* expected;
    } rows[] = {
        {"UTC past its midnight, Los Angeles before its own", "UTC0", "America/Los_Angeles", "2026-12-25 04:30:00",
         u"+1"},
        {"both past midnight", "UTC0", "America/Los_Angeles", "2026-12-25 08:30:00", u""},
        {"one second before local midnight", "UTC0", "America/Los_Angeles", "2026-12-25 07:59:59", u"+1"},
        {"Los Angeles still on yesterday seen from Berlin", "America/Los_Angeles", "Europe/Berlin",
         "2026-12-24 23:30:00", u"\u22121"},
        {"Berlin before its midnight", "America/Los_Angeles", "Europe/Berlin", "2026-12-24 22:59:59", u""},
        {"an OS/2 rule against a POSIX one", "CET-1CEST", "EST5EDT,M3.2.0,M11.1.0", "2026-12-25 00:30:00", u"+1"},
        {"Apia and Pago Pago: one wall clock, two dates", "Pacific/Apia", "Pacific/Pago_Pago",
         "2026-12-24 12:00:00", u"+1"},
        {"Kiritimati two days ahead of UTC-12", "Pacific/Kiritimati", "Etc/GMT+12", "2026-12-24 11:30:00", u"+2"},
        {"and one day an hour later", "Pacific/Kiritimati", "Etc/GMT+12", "2026-12-24 12:30:00", u"+1"},
        {"the local zone itself", "Europe/Berlin", "Europe/Berlin", "2026-12-24 23:30:00", u""},
    };
    for (const Row& r : rows) {
        HWND h = Clock(r.clock);
        Home(h, r.home);
        Tick(h, UtcSeconds(r.at));
        EXPECT_EQ(Shown(h), r.expected) << r.name;
        WinDestroyWindow(h);
    }
}

TEST_F(DayMarkerPanel, NoMarkerWhenTurnedOffOrWithoutALocalZone)
{
    HWND h = Clock("UTC0");
    Tick(h, UtcSeconds("2026-12-25 04:30:00"));
    EXPECT_EQ(Shown(h), u"") << "no local zone named";
    Home(h, "America/Los_Angeles");
    EXPECT_EQ(Shown(h), u"+1") << "at once, for the instant shown";
    Home(h, "America/Los_Angeles", FALSE);
    EXPECT_EQ(Shown(h), u"") << "turned off";
    Home(h, "America/Los_Angeles");
    Home(h, nullptr, TRUE);
    EXPECT_EQ(Shown(h), u"") << "the local zone forgotten";
}

// At local midnight the clock's own date stays, so nothing else would paint
// the band again.
TEST_F(DayMarkerPanel, LocalMidnightAloneRepaintsTheDateBand)
{
    HWND h = Clock("UTC0");
    Home(h, "EST5");
    Tick(h, UtcSeconds("2026-12-24 04:59:58"));
    WinUpdateWindow(h);
    const RECTL rclAlt = Inst(h)->rclAlt;
    RECTL rcl[16];
    WinTakeInvalidatedRects(h, rcl, 16);
    Tick(h, UtcSeconds("2026-12-24 04:59:59"));
    ULONG n = WinTakeInvalidatedRects(h, rcl, 16);
    for (ULONG i = 0; i < n && i < 16; ++i) EXPECT_FALSE(paintertest::SameRect(rcl[i], rclAlt)) << "still +1";
    Tick(h, UtcSeconds("2026-12-24 05:00:00"));
    EXPECT_EQ(Shown(h), u"");
    n = WinTakeInvalidatedRects(h, rcl, 16);
    bool fBand = false;
    for (ULONG i = 0; i < n && i < 16; ++i) fBand = fBand || paintertest::SameRect(rcl[i], rclAlt);
    EXPECT_TRUE(fBand);
}

// Where the band has room the date keeps its size and the marker stands
// after it; where it has not, both shrink and the marker stays whole.
TEST_F(DayMarkerPanel, MarkerFollowsTheDateInsideTheBand)
{
    for (LONG cx : {300L, 110L}) {
        HWND h = Clock("UTC0", cx, 120);
        Tick(h, UtcSeconds("2026-12-25 04:30:00"));
        const paintertest::Pixels plain = Picture(h);
        Home(h, "America/Los_Angeles");
        const paintertest::Pixels marked = Picture(h);
        const RECTL band = Inst(h)->rclAlt;
        const RECTL before = plain.InkBox(band);
        const RECTL after = marked.InkBox(band);
        EXPECT_GT(after.xRight, before.xRight) << cx;
        EXPECT_LE(after.xRight, band.xRight - PANEL_TEXT_EDGE) << cx;
        WinDestroyWindow(h);
    }
}

TEST_F(DayMarkerPanel, CompactValueCarriesTheMarkerToo)
{
    HWND h = Clock("UTC0", 480, 30, WTDF_COMPACT);
    Tick(h, UtcSeconds("2026-12-25 04:30:00"));
    const paintertest::Pixels plain = Picture(h);
    Home(h, "America/Los_Angeles");
    const paintertest::Pixels marked = Picture(h);
    const RECTL value = Inst(h)->rclTime;
    EXPECT_GT(marked.InkBox(value).xRight, plain.InkBox(value).xRight);
    EXPECT_LE(marked.InkBox(value).xRight, value.xRight);
}

}  // namespace
