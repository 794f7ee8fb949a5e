// The tooltip of a clock: its zone now, its distance from the local clock,
// its next change and the day's length, at the instant the panel shows.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "record/PanelInstance.h"
#include "tests/panel/PainterFixture.h"
#include "tests/support/UtcTime.h"
#include "timefmt/ZoneTexts.h"

namespace {

// The painters' session and owner; the panels here have zones, locales and
// coordinates of their own.
class PanelToolTip : public paintertest::PainterTest {
protected:
    HWND Clock(PCSZ pszTZ, PCSZ pszLocale = "univ", const WTDCOORDS* pCoords = nullptr)
    {
        WTDPANELDATA d;
        InitDefaultPanelData(&d, pszTZ, reinterpret_cast<const UniChar*>(u"Clock"));
        std::strncpy(d.szLocale, pszLocale, WTD_LOCALE_MAX);
        if (pCoords) {
            d.coords = *pCoords;
            d.flFlags |= WTDF_COORDS;
        }
        HWND h = WinCreateWindow(owner, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 0, 0, 200, 100, owner, HWND_TOP, 5000, &d,
                                 nullptr);
        EXPECT_TRUE(h);
        return h;
    }
    static void Tick(HWND h, const char* utc)
    {
        WinSendMsg(h, WTDM_TICK, MPFROMLONG(ULONG(UtcSeconds(utc))), MPVOID);
    }
    static std::vector<std::string> Lines(HWND h)
    {
        CHAR sz[1024];
        const POINTL ptl = {10, 10};
        WinQueryToolTip(h, &ptl, sizeof sz, sz);
        std::vector<std::string> lines;
        std::istringstream in(sz);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST(ClockDifference, HoursAndMinutesAheadOrBehind)
{
    struct Row {
        const char* name;
        long seconds;
        const char* expected;
        const char* spoken;  // as a screen reader says it
    } rows[] = {
        {"whole hours ahead", 8 * 3600, "8 h ahead", "8 hours ahead"},
        {"hours and minutes behind", -(5 * 3600 + 30 * 60), "5 h 30 min behind", "5 hours 30 minutes behind"},
        {"minutes only", 45 * 60, "45 min ahead", "45 minutes ahead"},
        {"a quarter to a whole day", 13 * 3600 + 45 * 60, "13 h 45 min ahead", "13 hours 45 minutes ahead"},
        {"one hour behind", -3600, "1 h behind", "1 hour behind"},
        {"one hour and one minute", 3660, "1 h 1 min ahead", "1 hour 1 minute ahead"},
        {"the same offset", 0, "same time", "same time"},
        {"less than a minute of an old local mean time", 30, "same time", "same time"},
        {"twenty-six hours across the date line", 26 * 3600, "26 h ahead", "26 hours ahead"},
    };
    for (const Row& r : rows) {
        CHAR sz[64];
        FormatClockDifference(NULLHANDLE, r.seconds, sz, sizeof sz);
        EXPECT_STREQ(sz, r.expected) << r.name;
        FormatSpokenDifference(NULLHANDLE, r.seconds, sz, sizeof sz);
        EXPECT_STREQ(sz, r.spoken) << r.name;
    }
}

TEST_F(PanelToolTip, NextChangeNorthSouthAndNone)
{
    struct Row {
        const char* name;
        PCSZ zone;
        PCSZ locale;
        const char* at;  // UTC
        const char* expected;
    } rows[] = {
        {"north, into summer time", "Europe/Berlin", "univ", "2026-12-24 12:00:00", "CEST from Sun 28 Mar 2027 02:00"},
        {"north, back to winter time", "Europe/Berlin", "univ", "2027-07-01 12:00:00",
         "CET from Sun 31 Oct 2027 03:00"},
        {"north, one second before the change", "Europe/Berlin", "univ", "2027-03-28 00:59:59",
         "CEST from Sun 28 Mar 2027 02:00"},
        {"south, out of summer time", "Australia/Sydney", "univ", "2026-12-24 12:00:00",
         "AEST from Sun 4 Apr 2027 03:00"},
        {"south, into summer time", "Australia/Sydney", "univ", "2027-07-01 12:00:00",
         "AEDT from Sun 3 Oct 2027 02:00"},
        {"south as a POSIX rule", "AEST-10AEDT,M10.1.0,M4.1.0/3", "univ", "2026-12-24 12:00:00",
         "AEST from Sun 4 Apr 2027 03:00"},
        {"an OS/2 rule with the default dates", "EST5EDT", "univ", "2026-12-24 12:00:00",
         "EDT from Sun 4 Apr 2027 01:00"},
        {"an OS/2 rule with its own dates", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", "univ",
         "2026-12-24 12:00:00", "CES from Sun 28 Mar 2027 02:00"},
        {"in the clock's locale", "Europe/Berlin", "de_DE.UTF-8", "2026-12-24 12:00:00",
         "CEST from So 28 M\xC3\xA4r 2027 02:00"},
        {"a zone without daylight saving", "Asia/Tokyo", "univ", "2026-12-24 12:00:00", "No daylight-saving change"},
        {"an OS/2 rule without daylight saving", "JST-9", "univ", "2026-12-24 12:00:00",
         "No daylight-saving change"},
        {"UTC", "", "univ", "2026-12-24 12:00:00", "No daylight-saving change"},
    };
    for (const Row& r : rows) {
        HWND h = Clock(r.zone, r.locale);
        Tick(h, r.at);
        CHAR sz[256];
        FormatNextZoneShift(hab, Inst(h), Inst(h)->dLastTime, sz, sizeof sz);
        EXPECT_STREQ(sz, r.expected) << r.name;
        WinDestroyWindow(h);
    }
}

TEST_F(PanelToolTip, TellsOfTheInstantTheClockShows)
{
    const WTDCOORDS berlin = {52, 31, 13, 24, 0, 0};
    HWND h = Clock("Europe/Berlin", "univ", &berlin);
    WinSendMsg(h, WTDM_SETHOME, MPFROMP("America/New_York"), MPFROMLONG(TRUE));
    Tick(h, "2026-12-24 12:00:00");
    std::vector<std::string> lines = Lines(h);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Europe/Berlin");
    EXPECT_EQ(lines[1], "CET, UTC+01:00");
    EXPECT_EQ(lines[2], "6 h ahead");
    EXPECT_EQ(lines[3], "CEST from Sun 28 Mar 2027 02:00");
    EXPECT_EQ(lines[4], "Day length 7 h 39 min") << "a short winter day";

    Tick(h, "2027-06-21 12:00:00");
    lines = Lines(h);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "CEST, UTC+02:00");
    EXPECT_EQ(lines[2], "6 h ahead");
    EXPECT_EQ(lines[3], "CET from Sun 31 Oct 2027 03:00");
    EXPECT_EQ(lines[4], "Day length 16 h 50 min") << "a long summer day";

    // Between the two changes of the year the offsets differ by another hour.
    Tick(h, "2027-03-20 12:00:00");
    EXPECT_EQ(Lines(h)[2], "5 h ahead");
}

TEST_F(PanelToolTip, WithoutLocalZoneOrCoordinatesThoseLinesAreLeftOut)
{
    HWND h = Clock("IST-5:30");
    EXPECT_TRUE(Lines(h).empty()) << "nothing shown yet";
    Tick(h, "2026-12-24 12:00:00");
    EXPECT_EQ(Lines(h), (std::vector<std::string>{"IST-5:30", "IST, UTC+05:30", "No daylight-saving change"}));
    WinSendMsg(h, WTDM_SETHOME, MPFROMP("UTC0"), MPFROMLONG(FALSE));
    EXPECT_EQ(Lines(h)[2], "5 h 30 min ahead") << "the marker's option does not hide the difference";
    HWND utc = Clock("");
    Tick(utc, "2026-12-24 12:00:00");
    EXPECT_EQ(Lines(utc)[0], "UTC");
    HWND kiritimati = Clock("Pacific/Kiritimati");
    Tick(kiritimati, "2026-12-24 12:00:00");
    EXPECT_EQ(Lines(kiritimati)[1], "UTC+14:00") << "an abbreviation that is its offset is not said twice";
}

}  // namespace
