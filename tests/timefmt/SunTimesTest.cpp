// A panel's sun times: the local date through its zone, the coordinates
// with their signs, the texts in the clock's time style, the area repainted,
// and the day/night state.
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "record/PanelZone.h"
#include "tests/support/PmSessionFixture.h"
#include "tests/support/UtcTime.h"
#include "tests/timefmt/TimefmtFixture.h"
#include "timefmt/SunTimes.h"

using timefmttest::PanelFormatTest;
using timefmttest::U16;
using timefmttest::Utf8;

namespace {

// One axis as the record stores it: signed degrees, minutes and the marker of
// a coordinate between 0° and -1°.
struct Axis {
    SHORT degrees;
    UCHAR minutes;
    UCHAR negativeZero;
};

// Central European rule, changes at 01:00 UTC (02:00 local standard time).
constexpr const char* kParisRule = "CET-1CEST,3,-1,0,7200,10,-1,0,7200,3600";

constexpr Axis kNewYorkLat = {40, 43, 0}, kNewYorkLon = {-74, 0, 0};
constexpr Axis kSydneyLat = {-33, 52, 0}, kSydneyLon = {151, 13, 0};
constexpr Axis kSvalbardLat = {78, 13, 0}, kSvalbardLon = {15, 38, 0};
constexpr Axis kParisLat = {48, 51, 0}, kParisLon = {2, 21, 0};
constexpr Axis kZero = {0, 0, 0};

MRESULT EXPENTRY PlainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A panel's instance data (from the formatting fixture: univ locale, UTF-8
// display, national settings of our choosing) beside a window that can own a
// real panel.
class SunTimesTest : public PanelFormatTest, protected PmSession {
protected:
    void SetUp() override
    {
        PanelFormatTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartSession());
        ASSERT_TRUE(WinRegisterClass(hab, "SunTimesTestWindow", PlainWindowProc, 0, 0));
        hwnd = WinCreateWindow(HWND_DESKTOP, "SunTimesTestWindow", "", 0, 0, 0, 200, 100, NULLHANDLE, HWND_TOP, 1,
                               nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        UseLocale("univ");
        SetFlags(WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM);
    }

    void TearDown() override
    {
        FreePanelZone(&inst);
        WinDestroyWindow(hwnd);
        EndSession();
        PanelFormatTest::TearDown();
    }

    void SetZone(const char* rule)
    {
        std::snprintf(inst.szTZ, sizeof inst.szTZ, "%s", rule);
        ParsePanelZone(&inst);
    }

    void SetPlace(Axis latitude, Axis longitude)
    {
        inst.coords = {latitude.degrees, latitude.minutes, latitude.negativeZero, longitude.degrees,
                       longitude.minutes, longitude.negativeZero};
        inst.flFlags |= WTDF_COORDS;
    }

    // The clock at the instant, its sun times recomputed; whether they were.
    BOOL UpdateAt(const char* utc)
    {
        inst.dLastTime = UtcSeconds(utc);
        return UpdateSunTimes(&inst);
    }

    // Something a previous date left behind.
    void FillSunTimes()
    {
        inst.dSunrise = 1000;
        inst.dSunset = 2000;
        UniStrcpy(inst.uniSunrise, u"6:00:00");
        UniStrcpy(inst.uniSunset, u"18:00:00");
        std::strcpy(inst.szSunrise, "6:00:00");
        std::strcpy(inst.szSunset, "18:00:00");
    }

    void ExpectSunTimesAsFilled(const std::string& where)
    {
        EXPECT_EQ(inst.dSunrise, 1000) << where;
        EXPECT_EQ(inst.dSunset, 2000) << where;
        EXPECT_EQ(U16(inst.uniSunrise), u"6:00:00") << where;
        EXPECT_EQ(U16(inst.uniSunset), u"18:00:00") << where;
        EXPECT_STREQ(inst.szSunrise, "6:00:00") << where;
        EXPECT_STREQ(inst.szSunset, "18:00:00") << where;
    }

    HWND hwnd = NULLHANDLE;
};

// ---------------------------------------------------------------------------
// Instants

TEST_F(SunTimesTest, InstantsOfTheClockLocalDate)
{
    struct Row {
        const char* name;
        const char* zone;
        Axis latitude, longitude;
        const char* clock;  // UTC
        const char* sunrise;
        const char* sunset;
    };
    const Row rows[] = {
        // Places
        {"New York, OS/2 rule", "EST5EDT", kNewYorkLat, kNewYorkLon, "2024-03-20 17:00:00", "2024-03-20 10:57:57",
         "2024-03-20 23:08:32"},
        {"Sydney, local date a day ahead of UTC", "Australia/Sydney", kSydneyLat, kSydneyLon, "2024-12-20 21:00:00",
         "2024-12-20 18:40:52", "2024-12-21 09:05:35"},
        {"Svalbard, midnight sun", kParisRule, kSvalbardLat, kSvalbardLon, "2024-06-21 10:00:00",
         "2024-06-20 22:59:23", "2024-06-21 22:59:23"},
        {"Svalbard, polar night: both at the transit", kParisRule, kSvalbardLat, kSvalbardLon, "2024-12-21 10:00:00",
         "2024-12-21 10:55:45", "2024-12-21 10:55:45"},
        {"0°/0°, no zone rule", "", kZero, kZero, "2000-01-01 12:00:00", "2000-01-01 05:59:35",
         "2000-01-01 18:07:01"},
        {"0°/0°, UTC0", "UTC0", kZero, kZero, "2000-01-01 12:00:00", "2000-01-01 05:59:35", "2000-01-01 18:07:01"},

        // Which date
        {"no zone rule: the UTC date, not the place's", "", kSydneyLat, kSydneyLon, "2024-12-20 21:00:00",
         "2024-12-19 18:40:24", "2024-12-20 09:05:04"},
        {"first hour of a summer day: the new local date", kParisRule, kParisLat, kParisLon, "2024-06-30 22:30:00",
         "2024-07-01 03:51:36", "2024-07-01 19:57:35"},
        {"last hour of the day before", kParisRule, kParisLat, kParisLon, "2024-06-30 21:30:00",
         "2024-06-30 03:50:58", "2024-06-30 19:57:49"},
        {"day of the change to summer time", kParisRule, kParisLat, kParisLon, "2024-03-30 23:30:00",
         "2024-03-31 05:28:56", "2024-03-31 18:20:17"},
        {"same day after the change", kParisRule, kParisLat, kParisLon, "2024-03-31 12:00:00", "2024-03-31 05:28:56",
         "2024-03-31 18:20:17"},

        // Signs
        {"0°7' W by its marker", "", {51, 30, 0}, {0, 7, 1}, "2024-03-20 12:00:00", "2024-03-20 06:01:33",
         "2024-03-20 18:14:00"},
        {"0°7' without the marker is east", "", {51, 30, 0}, {0, 7, 0}, "2024-03-20 12:00:00",
         "2024-03-20 06:00:37", "2024-03-20 18:13:04"},
        {"0°30' S by its marker", "", {0, 30, 1}, kZero, "2024-06-21 12:00:00", "2024-06-21 05:59:06",
         "2024-06-21 18:04:44"},
        {"0°30' without the marker is north", "", {0, 30, 0}, kZero, "2024-06-21 12:00:00", "2024-06-21 05:57:22",
         "2024-06-21 18:06:28"},
        {"marker beside non-zero degrees means nothing", "", {51, 30, 1}, {0, 7, 1}, "2024-03-20 12:00:00",
         "2024-03-20 06:01:33", "2024-03-20 18:14:00"},
    };
    for (const Row& r : rows) {
        SetZone(r.zone);
        SetPlace(r.latitude, r.longitude);
        EXPECT_TRUE(UpdateAt(r.clock)) << r.name;
        EXPECT_EQ(UtcText(inst.dSunrise), r.sunrise) << r.name;
        EXPECT_EQ(UtcText(inst.dSunset), r.sunset) << r.name;
        EXPECT_EQ(inst.dSunrise, static_cast<double>(static_cast<long long>(inst.dSunrise))) << "whole seconds, "
                                                                                              << r.name;
    }
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(SunTimesTest, TextsFollowTheClockTimeStyle)
{
    struct Row {
        const char* name;
        std::map<std::string, std::string> national;
        ULONG flags;
        const char16_t* custom;
        const char16_t* sunrise;
        const char16_t* sunset;
    };
    const Row rows[] = {
        {"system, 24-hour", {{"iTime", "1"}}, WTDF_TIME_SYSTEM, u"", u"5:57:57", u"18:08:32"},
        {"system, 24-hour, no seconds", {{"iTime", "1"}}, WTDF_TIME_SYSTEM | WTDF_NOSECONDS, u"", u"5:57", u"18:08"},
        {"system, 12-hour",
         {{"iTime", "0"}, {"s1159", "AM"}, {"s2359", "PM"}},
         WTDF_TIME_SYSTEM,
         u"",
         u"5:57:57 AM",
         u"6:08:32 PM"},
        {"system, national separator", {{"iTime", "1"}, {"sTime", "."}}, WTDF_TIME_SYSTEM, u"", u"5.57.57",
         u"18.08.32"},
        {"locale default", {}, 0, u"", u"05:57:57", u"18:08:32"},
        {"locale default, no seconds", {}, WTDF_NOSECONDS, u"", u"05:57", u"18:08"},
        {"custom", {}, WTDF_TIME_CUSTOM, u"%I.%M %p", u"05.57 AM", u"06.08 PM"},
    };
    SetZone("EST5EDT");
    for (const Row& r : rows) {
        UseNational(r.national);
        SetTimeFormat(r.custom);
        SetFlags(r.flags);
        SetPlace(kNewYorkLat, kNewYorkLon);
        UpdateAt("2024-03-20 17:00:00");
        EXPECT_EQ(U16(inst.uniSunrise), r.sunrise) << r.name;
        EXPECT_EQ(U16(inst.uniSunset), r.sunset) << r.name;
        EXPECT_EQ(std::string(inst.szSunrise), Utf8(r.sunrise)) << r.name;
        EXPECT_EQ(std::string(inst.szSunset), Utf8(r.sunset)) << r.name;
    }
}

TEST_F(SunTimesTest, TextsShowEachInstantAtItsOwnOffset)
{
    struct Row {
        const char* name;
        const char* zone;
        Axis latitude, longitude;
        const char* clock;
        const char16_t* sunrise;
        const char16_t* sunset;
    };
    const Row rows[] = {
        {"Sydney in summer time, sunrise on the UTC day before", "Australia/Sydney", kSydneyLat, kSydneyLon,
         "2024-12-20 21:00:00", u"5:40:52", u"20:05:35"},
        {"computed in winter time, rises in summer time", kParisRule, kParisLat, kParisLon, "2024-03-30 23:30:00",
         u"7:28:56", u"20:20:17"},
        {"computed in summer time, rises in winter time", kParisRule, kParisLat, kParisLon, "2024-10-26 22:30:00",
         u"7:30:24", u"17:38:26"},
        {"midnight sun: the instants around the transit", kParisRule, kSvalbardLat, kSvalbardLon,
         "2024-06-21 10:00:00", u"0:59:23", u"0:59:23"},
    };
    UseNational({{"iTime", "1"}});
    SetFlags(WTDF_TIME_SYSTEM);
    for (const Row& r : rows) {
        SetZone(r.zone);
        SetPlace(r.latitude, r.longitude);
        UpdateAt(r.clock);
        EXPECT_EQ(U16(inst.uniSunrise), r.sunrise) << r.name;
        EXPECT_EQ(U16(inst.uniSunset), r.sunset) << r.name;
    }
}

// ---------------------------------------------------------------------------
// Without coordinates, without a local date

TEST_F(SunTimesTest, WithoutCoordinatesEverythingIsClearedAndNothingReported)
{
    FillSunTimes();
    SetZone("EST5EDT");
    inst.coords = {40, 43, 0, -74, 0, 0};
    inst.flFlags &= ~WTDF_COORDS;
    EXPECT_FALSE(UpdateAt("2024-03-20 17:00:00"));
    EXPECT_EQ(inst.dSunrise, 0);
    EXPECT_EQ(inst.dSunset, 0);
    EXPECT_EQ(inst.uniSunrise[0], 0);
    EXPECT_EQ(inst.uniSunset[0], 0);
    EXPECT_EQ(inst.szSunrise[0], '\0');
    EXPECT_EQ(inst.szSunset[0], '\0');
    EXPECT_FALSE(IsDaytime(&inst));
}

TEST_F(SunTimesTest, AnInstantWithoutLocalDateChangesNothing)
{
    struct Row {
        const char* name;
        const char* zone;
    };
    const Row rows[] = {
        {"no zone rule", ""},
        {"OS/2 rule", "EST5EDT"},
        {"tz database zone", "Australia/Sydney"},
    };
    for (const Row& r : rows) {
        FillSunTimes();
        SetZone(r.zone);
        SetPlace(kNewYorkLat, kNewYorkLon);
        inst.dLastTime = 1e17;  // some three billion years on: no year fits a struct tm
        EXPECT_FALSE(UpdateSunTimes(&inst)) << r.name;
        ExpectSunTimesAsFilled(r.name);
    }
}

// ---------------------------------------------------------------------------
// Day and night

TEST_F(SunTimesTest, DayOnlyStrictlyBetweenSunriseAndSunset)
{
    SetZone("EST5EDT");
    SetPlace(kNewYorkLat, kNewYorkLon);
    UpdateAt("2024-03-20 17:00:00");
    const double rise = UtcSeconds("2024-03-20 10:57:57");
    const double set = UtcSeconds("2024-03-20 23:08:32");
    ASSERT_EQ(inst.dSunrise, rise);
    ASSERT_EQ(inst.dSunset, set);
    struct Row {
        const char* name;
        double t;
        bool day;
    };
    const Row rows[] = {
        {"local midnight", double(UtcSeconds("2024-03-20 05:00:00")), false},
        {"a second before sunrise", rise - 1, false},
        {"at sunrise", rise, false},
        {"a second after sunrise", rise + 1, true},
        {"noon", double(UtcSeconds("2024-03-20 17:00:00")), true},
        {"half a second before sunset", set - 0.5, true},
        {"at sunset", set, false},
        {"after sunset", set + 1, false},
    };
    for (const Row& r : rows) {
        inst.dLastTime = r.t;
        EXPECT_EQ(IsDaytime(&inst) != FALSE, r.day) << r.name;
    }
}

TEST_F(SunTimesTest, PolarDaysAndNights)
{
    struct Row {
        const char* name;
        const char* clock;  // recomputed here
        const char* probe;  // then asked here
        bool day;
    };
    const Row rows[] = {
        {"polar night, at the transit", "2024-12-21 10:00:00", "2024-12-21 10:55:45", false},
        {"polar night, at noon", "2024-12-21 10:00:00", "2024-12-21 11:00:00", false},
        {"midnight sun, local midnight after sunrise", "2024-06-21 10:00:00", "2024-06-20 23:00:00", true},
        {"midnight sun, at the transit", "2024-06-21 10:00:00", "2024-06-21 10:59:23", true},
        {"midnight sun, at its sunset", "2024-06-21 10:00:00", "2024-06-21 22:59:23", false},
    };
    SetZone(kParisRule);
    SetPlace(kSvalbardLat, kSvalbardLon);
    for (const Row& r : rows) {
        UpdateAt(r.clock);
        inst.dLastTime = UtcSeconds(r.probe);
        EXPECT_EQ(IsDaytime(&inst) != FALSE, r.day) << r.name;
    }
}

TEST_F(SunTimesTest, NoSunTimesIsNight)
{
    struct Row {
        const char* name;
        double lastTime;
    };
    const Row rows[] = {{"before the first tick", 0}, {"any instant", kJuly1Noon}, {"before 1970", -86400}};
    for (const Row& r : rows) {
        inst.dSunrise = inst.dSunset = 0;
        inst.dLastTime = r.lastTime;
        EXPECT_FALSE(IsDaytime(&inst)) << r.name;
    }
    EXPECT_FALSE(IsDaytime(nullptr));
}

// The printed state of a real panel follows the same rule, tick by tick.
TEST_F(SunTimesTest, PanelReportsDayFromItsTicks)
{
    UseNational({{"iTime", "1"}});
    ASSERT_TRUE(WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID)));
    WTDPANELDATA record;
    InitDefaultPanelData(&record, "EST5EDT", reinterpret_cast<const UniChar*>(u"New York"));
    record.flFlags |= WTDF_COORDS;
    record.coords = {40, 43, 0, -74, 0, 0};
    HWND panel = WinCreateWindow(hwnd, WC_WTDISPLAYPANEL, "", 0, 0, 0, 200, 100, hwnd, HWND_TOP, 5000, &record,
                                 nullptr);
    ASSERT_TRUE(panel);
    struct Row {
        const char* name;
        const char* tick;
        bool day;
    };
    const Row rows[] = {
        {"first tick of the day computes the times", "2024-03-20 06:00:00", false},
        {"at sunrise", "2024-03-20 10:57:57", false},
        {"one second later", "2024-03-20 10:57:58", true},
        {"last second of daylight", "2024-03-20 23:08:31", true},
        {"at sunset", "2024-03-20 23:08:32", false},
    };
    for (const Row& r : rows) {
        WinSendMsg(panel, WTDM_TICK, MPFROMLONG(static_cast<ULONG>(UtcSeconds(r.tick))), 0);
        PANELTEXTS texts = {};
        ASSERT_TRUE(QueryPanelTexts(panel, &texts)) << r.name;
        EXPECT_TRUE(texts.fCoords) << r.name;
        EXPECT_STREQ(texts.pszSunrise, "5:57:57") << r.name;
        EXPECT_STREQ(texts.pszSunset, "18:08:32") << r.name;
        EXPECT_EQ(texts.fDay != FALSE, r.day) << r.name;
    }
    WinDestroyWindow(panel);
}

}  // namespace
