#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelInstance.h"
#include "tests/support/PmSessionFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/UtcTime.h"

namespace {

std::u16string Text(const UniChar* p)
{
    std::u16string s;
    while (*p) s.push_back(static_cast<char16_t>(*p++));
    return s;
}

void SetText(UniChar* dst, const std::u16string& s)
{
    for (size_t i = 0; i < s.size(); ++i) dst[i] = s[i];
    dst[s.size()] = 0;
}

std::vector<QMSG> ownerPosts;
std::vector<QMSG> ownerControls;  // WM_CONTROL
MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTEXTMENU || msg == WM_BEGINDRAG) ownerPosts.push_back({hwnd, msg, mp1, mp2, 0, {0, 0}, 0});
    if (msg == WM_CONTROL) ownerControls.push_back({hwnd, msg, mp1, mp2, 0, {0, 0}, 0});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class DisplayPanelTest : public PmSessionFixture {
protected:
    HWND owner = NULLHANDLE;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PmSessionFixture::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID)));
        ASSERT_TRUE(WinRegisterClass(hab, "TestOwner", OwnerProc, 0, 0));
        owner = WinCreateWindow(HWND_DESKTOP, "TestOwner", "", 0, 0, 0, 400, 300, NULLHANDLE, HWND_TOP, 1, nullptr,
                                nullptr);
        ASSERT_TRUE(owner);
        ownerPosts.clear();
        ownerControls.clear();
    }
    void TearDown() override
    {
        WinDestroyWindow(owner);
        PmSessionFixture::TearDown();
    }

    static WTDPANELDATA Record(PCSZ tz)
    {
        WTDPANELDATA d;
        std::memset(&d, 0, sizeof d);
        d.cb = WTD_RECORD_SIZE;
        d.flFlags = WTDF_LINES | WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM;
        std::strncpy(d.szTZ, tz, WTD_TZ_MAX);
        std::strcpy(d.szLocale, "univ");
        SetText(d.uniDesc, u"Zürich");
        SetText(d.uniTimeFormat, u"%H:%M:%S");
        SetText(d.uniDateFormat, u"%Y-%m-%d");
        return d;
    }

    HWND Create(const WTDPANELDATA* pData, PCSZ text = "")
    {
        HWND h = WinCreateWindow(owner, WC_WTDISPLAYPANEL, text, WS_VISIBLE, 10, 20, 200, 100, owner, HWND_TOP, 5000,
                                 const_cast<WTDPANELDATA*>(pData), nullptr);
        EXPECT_TRUE(h);
        return h;
    }

    static WTDPANELINST* Inst(HWND h) { return static_cast<WTDPANELINST*>(WinQueryWindowPtr(h, QWL_USER)); }

    static void Tick(HWND h, ULONG t) { WinSendMsg(h, WTDM_TICK, MPFROMLONG(t), MPVOID); }

    static ULONG NextChange(HWND h, ULONG t)
    {
        return LONGFROMMR(WinSendMsg(h, WTDM_QUERYNEXTCHANGE, MPFROMLONG(t), MPVOID));
    }

    static WTDPANELDATA Query(HWND h)
    {
        WTDPANELDATA d;
        std::memset(&d, 0, sizeof d);
        d.cb = WTD_RECORD_SIZE;
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(h, WTDM_QUERYRECORD, MPFROMP(&d), MPVOID)));
        return d;
    }

    static std::vector<RECTL> Invalidated(HWND h)
    {
        RECTL r[16];
        ULONG n = WinTakeInvalidatedRects(h, r, 16);
        return std::vector<RECTL>(r, r + std::min<ULONG>(n, 16));
    }
};

bool Same(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

TEST_F(DisplayPanelTest, RecordComesBackAsItWasGiven)
{
    WTDPANELDATA in = Record("CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600");
    in.flFlags |= WTDF_COORDS;
    in.coords = {47, 22, 0, 8, 32, 0};
    in.bDescWidth = 40;
    HWND h = Create(&in);
    WTDPANELDATA out = Query(h);
    EXPECT_STREQ(out.szTZ, in.szTZ);
    EXPECT_STREQ(out.szLocale, "univ");
    EXPECT_EQ(out.flFlags, in.flFlags);
    EXPECT_EQ(0, std::memcmp(&out.coords, &in.coords, sizeof in.coords));
    EXPECT_EQ(out.bDescWidth, 40);
    EXPECT_EQ(Text(out.uniDesc), u"Zürich");
    EXPECT_EQ(Text(out.uniTimeFormat), u"%H:%M:%S");
    EXPECT_EQ(Text(out.uniDateFormat), u"%Y-%m-%d");
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(h, WTDM_QUERYRECORD, MPVOID, MPVOID))) << "a null record is refused";
}

TEST_F(DisplayPanelTest, EmptyLocaleNameComesBackAsTheTimeCategorysName)
{
    WTDPANELDATA in = Record("");
    in.szLocale[0] = '\0';
    WTDPANELDATA out = Query(Create(&in));
    EXPECT_NE(out.szLocale[0], '\0');
    EXPECT_EQ(out.szLocale[WTD_LOCALE_MAX], '\0');
}

TEST_F(DisplayPanelTest, ZoneRulesGiveTheClocksLocalTime)
{
    ScopedEnv tz("TZ", "EST5EDT");  // the panel never looks at the process zone
    struct Row {
        const char* rule;
        std::u16string time;
    } rows[] = {
        {"", u"12:00:00"},
        {"UTC0", u"12:00:00"},
        {"EST5EDT", u"08:00:00"},
        {"CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", u"14:00:00"},
        {"IST-5:30", u"17:30:00"},
        {"Asia/Tokyo", u"21:00:00"},
        {"not a zone", u"12:00:00"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = Record(r.rule);
        HWND h = Create(&d);
        Tick(h, kJuly1Noon);
        EXPECT_EQ(Text(Inst(h)->uniTime), r.time) << r.rule;
        EXPECT_EQ(std::string(Inst(h)->szTime), std::string(r.time.begin(), r.time.end())) << r.rule;
        WinDestroyWindow(h);
    }
}

TEST_F(DisplayPanelTest, TickRepaintsOnlyWhatChanged)
{
    WTDPANELDATA d = Record("");
    HWND h = Create(&d);
    WTDPANELINST* p = Inst(h);
    p->rclDesc = {0, 70, 200, 100};
    p->rclTime = {0, 30, 200, 70};
    p->rclAlt = {0, 0, 200, 30};
    Invalidated(h);

    Tick(h, 0);
    EXPECT_TRUE(Invalidated(h).empty()) << "time 0 is no time";
    EXPECT_EQ(p->uniTime[0], 0);

    Tick(h, kJuly1Noon);
    auto first = Invalidated(h);
    ASSERT_EQ(first.size(), 2u) << "the first tick produces both texts";
    EXPECT_TRUE(Same(first[0], p->rclTime));
    EXPECT_TRUE(Same(first[1], p->rclAlt));
    EXPECT_EQ(Text(p->uniDate), u"2024-07-01");

    Tick(h, kJuly1Noon);
    EXPECT_TRUE(Invalidated(h).empty()) << "the same second again";

    Tick(h, kJuly1Noon + 1);
    auto next = Invalidated(h);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(Same(next[0], p->rclTime));

    Tick(h, kJuly1Noon + 12 * 3600);
    auto midnight = Invalidated(h);
    ASSERT_EQ(midnight.size(), 2u) << "a new date repaints the date band too";
    EXPECT_EQ(Text(p->uniDate), u"2024-07-02");
}

TEST_F(DisplayPanelTest, NoSecondsRepaintsOncePerMinute)
{
    WTDPANELDATA d = Record("");
    SetText(d.uniTimeFormat, u"%H:%M");
    HWND h = Create(&d);
    WTDPANELINST* p = Inst(h);
    p->rclTime = {0, 30, 200, 70};
    Tick(h, kJuly1Noon);
    Invalidated(h);
    Tick(h, kJuly1Noon + 1);
    EXPECT_TRUE(Invalidated(h).empty());
    Tick(h, kJuly1Noon + 60);
    EXPECT_EQ(Invalidated(h).size(), 1u);
}

// The instant shown stays; its texts are the new zone's at once, not a
// second later beside the new zone's sun.
TEST_F(DisplayPanelTest, NewZoneShowsAtOnce)
{
    WTDPANELDATA d = Record("");
    HWND h = Create(&d);
    Tick(h, kJuly1Noon);
    WinSendMsg(h, WTDM_SETZONE, MPFROMP("EST5EDT"), MPVOID);
    EXPECT_EQ(Text(Inst(h)->uniTime), u"08:00:00");
    Tick(h, kJuly1Noon);
    EXPECT_EQ(Text(Inst(h)->uniTime), u"08:00:00") << "the same time value changes nothing";
    Tick(h, kJuly1Noon + 1);
    EXPECT_EQ(Text(Inst(h)->uniTime), u"08:00:01");
    EXPECT_EQ(Text(Inst(h)->uniDesc), u"Zürich") << "a null description keeps the old one";
}

// The shell's timer sleeps until the earliest next change of its panels: a
// clock whose texts show no seconds must not ask for every second, and one
// that shows them, in whatever format, must.
TEST_F(DisplayPanelTest, TheNextChangeIsTheNextSecondOnlyWhileATextShowsSeconds)
{
    struct Row {
        const char* name;
        const char* zone;
        std::u16string timeFormat, dateFormat;
        ULONG t, expected;
    } rows[] = {
        {"seconds in the time", "", u"%H:%M:%S", u"%Y-%m-%d", kJuly1Noon + 20, kJuly1Noon + 21},
        {"the locale's time", "", u"%X", u"%Y-%m-%d", kJuly1Noon + 20, kJuly1Noon + 21},
        {"seconds since 1970", "", u"%s", u"%Y-%m-%d", kJuly1Noon + 20, kJuly1Noon + 21},
        {"seconds in the date only", "", u"%H:%M", u"%d %T", kJuly1Noon + 20, kJuly1Noon + 21},
        {"hours and minutes: the next minute", "", u"%H:%M", u"%Y-%m-%d", kJuly1Noon + 20, kJuly1Noon + 60},
        {"at the minute itself: the next one", "", u"%H:%M", u"%Y-%m-%d", kJuly1Noon, kJuly1Noon + 60},
        {"a zone 30 seconds off the minute", "XXX-0:00:30", u"%H:%M", u"%Y-%m-%d", kJuly1Noon + 20,
         kJuly1Noon + 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WTDPANELDATA d = Record(row.zone);
        SetText(d.uniTimeFormat, row.timeFormat);
        SetText(d.uniDateFormat, row.dateFormat);
        HWND h = Create(&d);
        Tick(h, row.t);
        EXPECT_EQ(NextChange(h, row.t), row.expected);
        WinDestroyWindow(h);
    }
}

TEST_F(DisplayPanelTest, ASunriseBeforeTheNextMinuteComesFirst)
{
    WTDPANELDATA d = Record("Europe/London");
    SetText(d.uniTimeFormat, u"%H:%M");
    d.flFlags |= WTDF_COORDS;
    d.coords = {51, 30, 0, 0, 7, 1};
    HWND h = Create(&d);
    Tick(h, kJuly1Noon);
    const ULONG sunrise = static_cast<ULONG>(Inst(h)->dSunrise);
    ASSERT_GT(sunrise, kJuly1Noon - 86400);
    // London's minutes begin with UTC's; the sun comes up at the first
    // second after its sunrise.
    const ULONG t = sunrise - 3;
    Tick(h, t);
    const ULONG nextMinute = t + 60 - t % 60;
    EXPECT_EQ(NextChange(h, t), std::min(nextMinute, sunrise + 1));
    Tick(h, sunrise + 1);
    EXPECT_EQ(NextChange(h, sunrise + 1), (sunrise + 1) + 60 - (sunrise + 1) % 60) << "the sun is up: the minute";
}

TEST_F(DisplayPanelTest, SetMessagesTellTheOwnerAndNewFormatsCountAtOnce)
{
    WTDPANELDATA d = Record("");
    SetText(d.uniTimeFormat, u"%H:%M");
    HWND h = Create(&d);
    Tick(h, kJuly1Noon + 20);
    ASSERT_EQ(NextChange(h, kJuly1Noon + 20), kJuly1Noon + 60);
    WinSendMsg(h, WTDM_SETFORMATS, MPFROMP(u"%H:%M:%S"), MPVOID);
    EXPECT_EQ(NextChange(h, kJuly1Noon + 20), kJuly1Noon + 21);
    Drain();
    ASSERT_EQ(ownerControls.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(ownerControls[0].mp1), 5000);
    EXPECT_EQ(SHORT2FROMMP(ownerControls[0].mp1), WTDN_CHANGED);
    EXPECT_EQ(HWNDFROMMP(ownerControls[0].mp2), h);
    struct Row {
        const char* name;
        ULONG msg;
        MPARAM mp1, mp2;
    } rows[] = {
        {"zone", WTDM_SETZONE, MPFROMP("EST5EDT"), MPVOID},
        {"locale", WTDM_SETLOCALE, MPFROMP("univ"), MPVOID},
        {"coordinates", WTDM_SETCOORDS, MPFROMLONG(0xFFFFFFFF), MPVOID},
        {"flags", WTDM_SETFLAGS, MPFROMLONG(d.flFlags), MPVOID},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ownerControls.clear();
        WinSendMsg(h, row.msg, row.mp1, row.mp2);
        Drain();
        EXPECT_EQ(ownerControls.size(), 1u);
    }
}

TEST_F(DisplayPanelTest, SetCoordsStoresOrClears)
{
    WTDPANELDATA d = Record("");
    d.coords.bLatSouth = 1;  // reserved bytes stay as they are
    HWND h = Create(&d);
    ULONG lat = (ULONG)(USHORT)(SHORT)-33 | (52u << 16), lon = 151u | (12u << 16);
    WinSendMsg(h, WTDM_SETCOORDS, MPFROMLONG(lat), MPFROMLONG(lon));
    WTDPANELDATA out = Query(h);
    EXPECT_TRUE(out.flFlags & WTDF_COORDS);
    EXPECT_EQ(out.coords.sLatDegrees, -33);
    EXPECT_EQ(out.coords.bLatMinutes, 52);
    EXPECT_EQ(out.coords.sLongDegrees, 151);
    EXPECT_EQ(out.coords.bLongMinutes, 12);
    EXPECT_EQ(out.coords.bLatSouth, 0) << "a marker beside non-zero degrees is dropped";

    // 0°30' S and 0°7' W carry their marker in bits 24-31.
    WinSendMsg(h, WTDM_SETCOORDS, MPFROMLONG((1u << 24) | (30u << 16)), MPFROMLONG((1u << 24) | (7u << 16)));
    out = Query(h);
    EXPECT_EQ(out.coords.bLatSouth, 1);
    EXPECT_EQ(out.coords.bLongWest, 1);
    WinSendMsg(h, WTDM_SETCOORDS, MPFROMLONG(30u << 16), MPFROMLONG(7u << 16));
    out = Query(h);
    EXPECT_EQ(out.coords.bLatSouth | out.coords.bLongWest, 0) << "without a marker the place is north and east";

    WinSendMsg(h, WTDM_SETCOORDS, MPFROMLONG((1u << 24) | (30u << 16)), MPFROMLONG((1u << 24) | (7u << 16)));
    WinSendMsg(h, WTDM_SETCOORDS, MPFROMLONG(WTD_NOCOORDS), MPVOID);
    ULONG fl = LONGFROMMR(WinSendMsg(h, WTDM_QUERYFLAGS, MPVOID, MPVOID));
    EXPECT_FALSE(fl & WTDF_COORDS);
    out = Query(h);
    EXPECT_EQ(out.coords.sLatDegrees | out.coords.bLatMinutes | out.coords.sLongDegrees | out.coords.bLongMinutes, 0);
    EXPECT_EQ(out.coords.bLatSouth | out.coords.bLongWest, 0) << "clearing clears the markers too";
}

TEST_F(DisplayPanelTest, SunriseAndSunsetRepaintTheWholePanel)
{
    WTDPANELDATA d = Record("Europe/London");
    d.flFlags |= WTDF_COORDS;
    d.coords = {51, 30, 0, 0, 7, 1};
    HWND h = Create(&d);
    WTDPANELINST* p = Inst(h);
    Tick(h, kJuly1Noon);
    ASSERT_GT(p->dSunrise, 0);
    const ULONG sunrise = static_cast<ULONG>(p->dSunrise);
    const ULONG sunset = static_cast<ULONG>(p->dSunset);
    auto wholePanel = [&](ULONG t) {
        Tick(h, t);
        for (const RECTL& r : Invalidated(h))
            if (r.xLeft == 0 && r.yBottom == 0 && r.xRight == 200 && r.yTop == 100) return true;
        return false;
    };
    Tick(h, sunrise - 1);
    Invalidated(h);
    EXPECT_FALSE(wholePanel(sunrise)) << "the moon stays up to sunrise";
    EXPECT_TRUE(wholePanel(sunrise + 1)) << "then the sun replaces it";
    EXPECT_FALSE(wholePanel(sunrise + 2));
    Tick(h, sunset - 1);
    Invalidated(h);
    EXPECT_TRUE(wholePanel(sunset)) << "sunset is night again";
}

TEST_F(DisplayPanelTest, DescriptionWidthIsKeptAndRepaintsTheWholePanel)
{
    WTDPANELDATA d = Record("");
    HWND h = Create(&d);
    Invalidated(h);
    WinSendMsg(h, WTDM_SETDESCWIDTH, MPFROMLONG(0x1234), MPVOID);
    EXPECT_EQ(Query(h).bDescWidth, 0x34) << "the percentage is the low byte";
    const std::vector<RECTL> rects = Invalidated(h);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(Same(rects[0], {0, 0, 200, 100}));
}

TEST_F(DisplayPanelTest, PointersReplaceOnlyWhatIsGivenAndRepaintTheSecondaryArea)
{
    struct Row {
        const char* name;
        HPOINTER day, night;
        HPOINTER expectedDay, expectedNight;
    };
    const Row rows[] = {
        {"both", 11, 12, 11, 12},
        {"day only", 21, NULLHANDLE, 21, 2},
        {"night only", NULLHANDLE, 22, 1, 22},
        {"neither", NULLHANDLE, NULLHANDLE, 1, 2},
    };
    WTDPANELDATA d = Record("");
    HWND h = Create(&d);
    const RECTL alt = {4, 2, 196, 28};
    for (const Row& r : rows) {
        Inst(h)->hptrDay = 1;
        Inst(h)->hptrNight = 2;
        Inst(h)->rclAlt = alt;
        Invalidated(h);
        WinSendMsg(h, WTDM_SETPOINTERS, MPFROMLONG(r.day), MPFROMLONG(r.night));
        EXPECT_EQ(Inst(h)->hptrDay, r.expectedDay) << r.name;
        EXPECT_EQ(Inst(h)->hptrNight, r.expectedNight) << r.name;
        const std::vector<RECTL> rects = Invalidated(h);
        ASSERT_EQ(rects.size(), 1u) << r.name;
        EXPECT_TRUE(Same(rects[0], alt)) << r.name;
    }
}

// A panel whose creation failed has no instance: its messages get the default
// answer and the record query says FALSE.
TEST_F(DisplayPanelTest, WithoutAnInstanceEveryMessageIsAnsweredSafely)
{
    HWND h = Create(nullptr);
    WTDPANELINST* p = Inst(h);
    ASSERT_TRUE(p);
    WinSetWindowPtr(h, QWL_USER, nullptr);
    struct Row {
        const char* name;
        ULONG msg;
    };
    const Row rows[] = {
        {"tick", WTDM_TICK},           {"flags", WTDM_SETFLAGS},        {"formats", WTDM_SETFORMATS},
        {"width", WTDM_SETDESCWIDTH},  {"query flags", WTDM_QUERYFLAGS}, {"pointers", WTDM_SETPOINTERS},
        {"click", WM_BUTTON1CLICK},    {"menu end", WM_MENUEND},         {"focus", WM_SETFOCUS},
    };
    for (const Row& r : rows) EXPECT_EQ(LONGFROMMR(WinSendMsg(h, r.msg, MPFROMLONG(kJuly1Noon), MPVOID)), 0) << r.name;
    WTDPANELDATA out;
    std::memset(&out, 0, sizeof out);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(h, WTDM_QUERYRECORD, MPFROMP(&out), MPVOID)));
    WinSetWindowPtr(h, QWL_USER, p);
}

// New sun times repaint only the area of the glyph that shows day or night.
TEST_F(DisplayPanelTest, NewSunTimesRepaintOnlyTheGlyphArea)
{
    struct Row {
        const char* name;
        ULONG mode;
        RECTL expected;
    };
    const Row rows[] = {
        {"large mode: the time band", 0, {4, 30, 196, 70}},
        {"compact mode: the value area", WTDF_COMPACT, {4, 2, 196, 28}},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = Record("EST5EDT");
        d.flFlags |= WTDF_COORDS | r.mode;
        d.coords = {40, 43, 0, -74, 0, 0};
        HWND h = Create(&d);
        Tick(h, kJuly1Noon);
        Inst(h)->rclTime = {4, 30, 196, 70};
        Inst(h)->rclAlt = {4, 2, 196, 28};
        Invalidated(h);
        WinSendMsg(h, WTDM_SETFORMATS, MPVOID, MPVOID);
        const std::vector<RECTL> rects = Invalidated(h);
        ASSERT_EQ(rects.size(), 1u) << r.name;
        EXPECT_TRUE(Same(rects[0], r.expected)) << r.name;
        WinDestroyWindow(h);
    }
}

// The moon's phase is kept from tick to tick; at night its mark is painted
// anew once the shown instant moved on an hour, by day not at all.
TEST_F(DisplayPanelTest, AtNightTheMoonIsRepaintedOnceItsPhaseMovedOn)
{
    const ULONG night = kJuly1Noon + 14 * 3600;  // 22:00 in New York
    const RECTL symbol = {150, 40, 180, 70};
    const struct {
        const char* name;
        ULONG start, later;
        bool repainted;
    } rows[] = {
        {"HalfAnHourOnTheSamePhase", night, night + 1800, false},
        {"AnHourOnTheMoonAnew", night, night + 3601, true},
        {"TravelledAWeekBack", night, night - 7 * 86400, true},
        {"ByDayTheSunStays", kJuly1Noon, kJuly1Noon + 3601, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        WTDPANELDATA d = Record("EST5EDT");
        d.flFlags |= WTDF_COORDS;
        d.coords = {40, 43, 0, -74, 0, 0};
        HWND h = Create(&d);
        Tick(h, r.start);
        Inst(h)->rclSymbol = symbol;
        Invalidated(h);
        Tick(h, r.later);
        const std::vector<RECTL> rects = Invalidated(h);
        const bool seen = std::any_of(rects.begin(), rects.end(), [&](const RECTL& rc) { return Same(rc, symbol); });
        EXPECT_EQ(seen, r.repainted);
        WinDestroyWindow(h);
    }
}

TEST_F(DisplayPanelTest, SetFormatsChangesOnlyCustomFormats)
{
    struct Row {
        const char* name;
        ULONG flags;
        std::u16string time, date;
    } rows[] = {
        {"both custom", WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM, u"%H.%M", u"%d.%m."},
        {"time custom only", WTDF_TIME_CUSTOM, u"%H.%M", u"%x"},
        {"locale default styles", 0, u"%X", u"%x"},
        {"system styles", WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM, u"%X", u"%x"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = Record("");
        HWND h = Create(&d);
        WinSendMsg(h, WTDM_SETFLAGS, MPFROMLONG(r.flags), MPVOID);
        WinSendMsg(h, WTDM_SETFORMATS, MPFROMP(u"%H.%M"), MPFROMP(u"%d.%m."));
        EXPECT_EQ(Text(Inst(h)->uniTimeFormat), r.time) << r.name;
        EXPECT_EQ(Text(Inst(h)->uniDateFormat), r.date) << r.name;
        WinDestroyWindow(h);
    }
}

TEST_F(DisplayPanelTest, UnloadableLocaleFallsBackSoTheClockKeepsRunning)
{
    WTDPANELDATA d = Record("");
    HWND h = Create(&d);
    Tick(h, kJuly1Noon);
    WinSendMsg(h, WTDM_SETLOCALE, MPFROMP("xx_NOWHERE"), MPVOID);
    EXPECT_NE(Inst(h)->locale, nullptr);
    Tick(h, kJuly1Noon + 1);
    EXPECT_EQ(Text(Inst(h)->uniTime), u"12:00:01");
}

TEST_F(DisplayPanelTest, ClicksSwitchTheSecondaryArea)
{
    struct Row {
        const char* name;
        ULONG flags;
        LONG x, y;
        ULONG stateAfterOne, stateAfterTwo;
    } rows[] = {
        {"large without coordinates", 0, 50, 10, 0, 0},
        {"large with coordinates", WTDF_COORDS, 50, 10, WTDS_SUNTIMES, 0},
        {"outside the band", WTDF_COORDS, 50, 50, 0, 0},
        {"compact", WTDF_COMPACT, 50, 10, WTDS_SHOWDATE, 0},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = Record("");
        HWND h = Create(&d);
        WinSendMsg(h, WTDM_SETFLAGS, MPFROMLONG(r.flags | WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM), MPVOID);
        Inst(h)->rclAlt = {0, 0, 200, 30};
        const ULONG mask = WTDS_SUNTIMES | WTDS_SHOWDATE;
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(h, WM_BUTTON1CLICK, MPFROM2SHORT(r.x, r.y), MPVOID))) << r.name;
        EXPECT_EQ(Inst(h)->flState & mask, r.stateAfterOne) << r.name;
        WinSendMsg(h, WM_BUTTON1CLICK, MPFROM2SHORT(r.x, r.y), MPVOID);
        EXPECT_EQ(Inst(h)->flState & mask, r.stateAfterTwo) << r.name;
        WinDestroyWindow(h);
    }
}

TEST_F(DisplayPanelTest, ContextMenuIsForwardedInOwnerCoordinatesAndOutlined)
{
    WTDPANELDATA d = Record("");
    HWND h = Create(&d);  // at (10, 20) in its owner
    WinSendMsg(h, WM_CONTEXTMENU, MPFROM2SHORT(5, 6), MPFROM2SHORT(TRUE, 0));
    EXPECT_TRUE(Inst(h)->flState & WTDS_MENU);
    Drain();
    ASSERT_EQ(ownerPosts.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(ownerPosts[0].mp1), 15);
    EXPECT_EQ(SHORT2FROMMP(ownerPosts[0].mp1), 26);
    EXPECT_EQ(SHORT1FROMMP(ownerPosts[0].mp2), TRUE);
    WinSendMsg(h, WM_MENUEND, MPVOID, MPVOID);
    EXPECT_FALSE(Inst(h)->flState & WTDS_MENU);
}

TEST_F(DisplayPanelTest, WithoutARecordTheWindowTextIsTheDescription)
{
    EXPECT_EQ(Text(Inst(Create(nullptr, "Harbour"))->uniDesc), u"Harbour");
    EXPECT_EQ(Inst(Create(nullptr, ""))->uniDesc[0], 0);
}

TEST_F(DisplayPanelTest, ARecordWithAnEmptyTimeFormatKeepsItsDescription)
{
    WTDPANELDATA d = Record("");
    d.flFlags = WTDF_TIME_CUSTOM;
    d.uniTimeFormat[0] = 0;
    EXPECT_EQ(Text(Query(Create(&d, "")).uniDesc), u"Zürich");
}

}  // namespace
