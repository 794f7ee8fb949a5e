// The clock collection: the clocks made at start, the column layout, adding,
// deleting and the tick.
#include "ProfileFixture.h"

#include <ctime>

#include "app/TickTimer.h"
#include "panel/DisplayPanel.h"

namespace {

class LayoutTest : public AppFixture {
protected:
    void ReplacePanels(USHORT n)
    {
        for (HWND& h : app.panels) {
            if (h) WinDestroyWindow(h);
            h = NULLHANDLE;
        }
        for (PanelLog& log : logs) log = PanelLog{};
        AddPanels(n);
    }
};

TEST_F(LayoutTest, ColumnsFillBottomUpAndCompactFollowsTheThreshold)
{
    struct Row {
        const char* name;
        LONG cx, cy;
        USHORT count, perColumn, threshold;
        std::vector<RECTL> expected;  // left, bottom, width, height
        bool compact;
    } rows[] = {
        {"300 x 200, five clocks, two per column", 300, 200, 5, 2, 50,
         {{0, 0, 100, 100}, {0, 100, 100, 100}, {100, 0, 100, 100}, {100, 100, 100, 100}, {200, 0, 100, 100}}, false},
        {"height 98 makes every panel compact", 300, 98, 5, 2, 50,
         {{0, 0, 100, 49}, {0, 49, 100, 49}, {100, 0, 100, 49}, {100, 49, 100, 49}, {200, 0, 100, 49}}, true},
        {"height 149 in one column makes every panel compact", 300, 149, 3, 0, 50,
         {{0, 0, 300, 49}, {0, 49, 300, 49}, {0, 98, 300, 49}}, true},
        {"no clocks per column: one column of equal rows", 200, 200, 4, 0, 50,
         {{0, 0, 200, 50}, {0, 50, 200, 50}, {0, 100, 200, 50}, {0, 150, 200, 50}}, false},
        {"more per column than clocks: the top stays empty", 200, 200, 2, 4, 50, {{0, 0, 200, 50}, {0, 50, 200, 50}},
         false},
        {"divisions truncate", 301, 203, 3, 2, 50, {{0, 0, 150, 101}, {0, 101, 150, 101}, {150, 0, 150, 101}}, false},
        {"shorter than the rows: height 0, compact", 100, 3, 4, 0, 50,
         {{0, 0, 100, 0}, {0, 0, 100, 0}, {0, 0, 100, 0}, {0, 0, 100, 0}}, true},
        {"threshold 0: never compact", 100, 1, 2, 0, 0, {{0, 0, 100, 0}, {0, 0, 100, 0}}, false},
    };
    for (const Row& r : rows) {
        ReplacePanels(r.count);
        app.perColumn = r.perColumn;
        app.columns = ColumnCount(r.count, r.perColumn);
        app.compactThreshold = r.threshold;
        // Each panel starts in the other mode, so the layout has to change it.
        for (USHORT i = 0; i < r.count; ++i)
            logs[i].flags = WTDF_TIME_CUSTOM | WTDF_LINES | (r.compact ? 0 : WTDF_COMPACT);
        WinSetWindowPos(client, NULLHANDLE, 0, 0, r.cx, r.cy, SWP_SIZE | SWP_MOVE);
        LayoutPanels(client);
        for (USHORT i = 0; i < r.count; ++i) {
            SWP swp;
            ASSERT_TRUE(WinQueryWindowPos(app.panels[i], &swp));
            const RECTL& e = r.expected[i];
            EXPECT_EQ(swp.x, e.xLeft) << r.name << ", clock " << i;
            EXPECT_EQ(swp.y, e.yBottom) << r.name << ", clock " << i;
            EXPECT_EQ(swp.cx, e.xRight) << r.name << ", clock " << i;
            EXPECT_EQ(swp.cy, e.yTop) << r.name << ", clock " << i;
            EXPECT_TRUE(WinQueryWindowULong(app.panels[i], QWL_STYLE) & WS_VISIBLE) << r.name << ", clock " << i;
            EXPECT_EQ((logs[i].flags & WTDF_COMPACT) != 0, r.compact) << r.name << ", clock " << i;
            EXPECT_EQ(logs[i].flags & ~WTDF_COMPACT, ULONG(WTDF_TIME_CUSTOM | WTDF_LINES)) << r.name << ", clock " << i;
        }
    }
}

TEST_F(LayoutTest, LayoutAndTickStopAtTheFirstEmptySlot)
{
    ReplacePanels(3);
    HWND third = app.panels[2];
    WinDestroyWindow(app.panels[1]);
    app.panels[1] = NULLHANDLE;
    SWP before;
    WinQueryWindowPos(third, &before);
    WinSetWindowPos(client, NULLHANDLE, 0, 0, 300, 300, SWP_SIZE | SWP_MOVE);
    LayoutPanels(client);
    SWP after;
    WinQueryWindowPos(third, &after);
    EXPECT_EQ(after.y, before.y) << "the clock behind the gap is not placed";
    EXPECT_EQ(Count(logs[2], WTDM_SETFLAGS), 0u);
    TickClocks(&app, 1000);
    EXPECT_EQ(Count(logs[0], WTDM_TICK), 1u);
    EXPECT_EQ(Count(logs[2], WTDM_TICK), 0u);
}

TEST_F(LayoutTest, TwoTicksInOneSecondSendTheTimeOnce)
{
    ReplacePanels(2);
    size_t first = 0, second = 0;
    time_t t0 = 0, t1 = 1;
    // A tick pair that straddles a second is tried again.
    for (int attempt = 0; attempt < 10 && t0 != t1; ++attempt) {
        size_t start = Count(logs[1], WTDM_TICK);
        t0 = std::time(nullptr);
        TimerTick(client);
        first = Count(logs[1], WTDM_TICK) - start;
        TimerTick(client);
        second = Count(logs[1], WTDM_TICK) - start - first;
        t1 = std::time(nullptr);
    }
    ASSERT_EQ(t0, t1);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 0u);
}

class ClockCollectionTest : public ProfileFixture {
protected:
    // A new run: the clocks go, the profile is read again and the window
    // placed.
    ULONG StartWindow()
    {
        for (HWND& h : app.panels) {
            if (h) WinDestroyWindow(h);
            h = NULLHANDLE;
        }
        app.count = 0;
        app.flags = 0;
        app.perColumn = 0;
        OpenSettingsProfile(&app);
        return CreateClockPanels(frame, client);
    }

    static std::string PresParam(HWND hwnd, ULONG id)
    {
        CHAR ab[64];
        ULONG found = 0;
        ULONG cb = WinQueryPresParam(hwnd, id, 0, &found, sizeof ab, ab, QPF_NOINHERIT);
        return std::string(ab, cb);
    }
};

TEST_F(ClockCollectionTest, WithoutSavedClocksTheTwoDefaultClocksAppear)
{
    std::snprintf(app.envLang, sizeof app.envLang, "univ");
    ASSERT_TRUE(StartClocks());
    ASSERT_EQ(app.count, 2);
    struct Row {
        const char* tz;
        const char16_t* desc;
        ULONG flags;
    } rows[] = {
        {"UTC0", u"(Coordinated Universal Time)", 0xF0},
        {"EST5EDT", u"(Local Time)", 0x70},
    };
    for (USHORT i = 0; i < 2; ++i) {
        HWND h = app.panels[i];
        WTDPANELDATA d = QueryRecord(h);
        EXPECT_STREQ(d.szTZ, rows[i].tz) << i;
        EXPECT_STREQ(d.szLocale, "univ") << i;
        EXPECT_EQ(Desc(d), rows[i].desc) << i;
        EXPECT_EQ(d.flFlags, rows[i].flags) << i;
        EXPECT_EQ(WinQueryWindowUShort(h, QWS_ID), 5000 + i);
        EXPECT_EQ(PresParam(h, PP_SEPARATORCOLOR), Number(0xA0A0A0, 4)) << i;
        EXPECT_EQ(PresParam(h, PP_BORDERCOLOR), Number(0x404040, 4)) << i;
        EXPECT_EQ(PresParam(h, PP_FONTNAMESIZE), std::string("9.WarpSans", 11)) << i;
    }
    EXPECT_EQ(app.panels[2], NULLHANDLE);
}

TEST_F(ClockCollectionTest, ACountAboveTwelveGivesTwelveClocksInOrder)
{
    HINI hini = PrfOpenProfile(hab, path.c_str());
    prftest::Put(hini, PRF_APP_CLOCKDATA, "Count", Number(15, 2));
    for (USHORT i = 0; i < 15; ++i) {
        std::u16string desc = u"Clock " + std::u16string(1, char16_t(u'A' + i));
        prftest::Put(hini, PRF_APP_CLOCKDATA, Key(PRF_KEY_PANEL, i).c_str(), Bytes(Record(i, "UTC0", desc.c_str())));
    }
    ASSERT_TRUE(PrfCloseProfile(hini));
    ASSERT_TRUE(StartClocks());
    ASSERT_EQ(app.count, 12);
    for (USHORT i = 0; i < 12; ++i) {
        ASSERT_TRUE(app.panels[i]) << i;
        EXPECT_EQ(Desc(QueryRecord(app.panels[i])), u"Clock " + std::u16string(1, char16_t(u'A' + i))) << i;
        EXPECT_EQ(WinQueryWindowUShort(app.panels[i], QWS_ID), 5000 + i);
    }
}

TEST_F(ClockCollectionTest, ASavedClockTakesTheLinesOfItsPlace)
{
    WTDPANELDATA first = Record(0, "UTC0", u"A"), second = Record(1, "UTC0", u"B");
    first.flFlags &= ~WTDF_LINES;
    second.flFlags |= WTDF_LINEBOTTOM | WTDF_HIDECONTENTS;
    Put({{"Count", Number(2, 2)}, {Key(PRF_KEY_PANEL, 0), Bytes(first)}, {Key(PRF_KEY_PANEL, 1), Bytes(second)}});
    ASSERT_TRUE(StartClocks());
    EXPECT_EQ(QueryRecord(app.panels[0]).flFlags, first.flFlags | WTDF_LINES);
    EXPECT_EQ(QueryRecord(app.panels[1]).flFlags, (second.flFlags & ~WTDF_LINEBOTTOM))
        << "every other bit is the clock's own";
}

TEST_F(ClockCollectionTest, TheWindowStartsAtItsSavedPlaceOrInTheCentre)
{
    const LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    struct Place {
        LONG x, y, cx, cy;
    };
    const Place centredDefault = {(cxScreen - 250) / 2, (cyScreen - 175) / 2, 250, 175};
    const Place centredSaved = {(cxScreen - 400) / 2, (cyScreen - 250) / 2, 400, 250};
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> items;  // Left, Bottom, Width, Height
        Place expected;
    } rows[] = {
        {"nothing saved", {}, centredDefault},
        {"saved", {{"Left", Number(30, 4)}, {"Bottom", Number(40, 4)}, {"Width", Number(400, 4)},
                   {"Height", Number(250, 4)}},
         {30, 40, 400, 250}},
        {"at the left edge", {{"Left", Number(0, 4)}, {"Bottom", Number(300, 4)}, {"Width", Number(400, 4)},
                              {"Height", Number(250, 4)}},
         {0, 300, 400, 250}},
        {"in the lower left corner", {{"Left", Number(0, 4)}, {"Bottom", Number(0, 4)}, {"Width", Number(400, 4)},
                                      {"Height", Number(250, 4)}},
         {0, 0, 400, 250}},
        {"partly off the screen", {{"Left", Number(-100, 4)}, {"Bottom", Number(-50, 4)}, {"Width", Number(400, 4)},
                                   {"Height", Number(250, 4)}},
         {-100, -50, 400, 250}},
        {"off every screen", {{"Left", Number(cxScreen + 10, 4)}, {"Bottom", Number(40, 4)},
                              {"Width", Number(400, 4)}, {"Height", Number(250, 4)}},
         centredSaved},
        {"larger than the screen", {{"Left", Number(30, 4)}, {"Bottom", Number(40, 4)},
                                    {"Width", Number(100000, 4)}, {"Height", Number(100000, 4)}},
         {0, 0, cxScreen, cyScreen}},
        {"larger and reaching far beyond the screen",
         {{"Left", Number(ULONG(-5000), 4)}, {"Bottom", Number(ULONG(-5000), 4)}, {"Width", Number(100000, 4)},
          {"Height", Number(100000, 4)}},
         {0, 0, cxScreen, cyScreen}},
        {"off every screen and wider than it", {{"Left", Number(cxScreen + 10, 4)}, {"Bottom", Number(40, 4)},
                                                {"Width", Number(cxScreen * 3, 4)}, {"Height", Number(250, 4)}},
         {0, (cyScreen - 250) / 2, cxScreen, 250}},
        {"at the far end of the coordinates", {{"Left", Number(0x7FFFFFF0, 4)}, {"Bottom", Number(0x7FFFFFF0, 4)},
                                               {"Width", Number(400, 4)}, {"Height", Number(250, 4)}},
         centredSaved},
        {"width 0", {{"Left", Number(30, 4)}, {"Bottom", Number(40, 4)}, {"Width", Number(0, 4)},
                     {"Height", Number(250, 4)}},
         centredDefault},
        {"a Left of another size", {{"Left", Number(30, 2)}, {"Bottom", Number(40, 4)}, {"Width", Number(400, 4)},
                                    {"Height", Number(250, 4)}},
         centredDefault},
        {"no Height", {{"Left", Number(30, 4)}, {"Bottom", Number(40, 4)}, {"Width", Number(400, 4)}},
         centredDefault},
    };
    for (const Row& r : rows) {
        std::remove(path.c_str());
        HINI hini = PrfOpenProfile(hab, path.c_str());
        for (const auto& [key, bytes] : r.items) prftest::Put(hini, PRF_APP_POSITION, key.c_str(), bytes);
        ASSERT_TRUE(PrfCloseProfile(hini));
        WinShowWindow(frame, FALSE);
        ASSERT_EQ(StartWindow(), 1u) << r.name;
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
        EXPECT_EQ(swp.x, r.expected.x) << r.name;
        EXPECT_EQ(swp.y, r.expected.y) << r.name;
        EXPECT_EQ(swp.cx, r.expected.cx) << r.name;
        EXPECT_EQ(swp.cy, r.expected.cy) << r.name;
        EXPECT_TRUE(WinIsWindowVisible(frame)) << r.name;
    }
}

TEST_F(ClockCollectionTest, TheCorrectedPlaceIsTheOneSavedBack)
{
    const LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    Put({{"Left", Number(ULONG(-5000), 4)}, {"Bottom", Number(ULONG(-5000), 4)}, {"Width", Number(100000, 4)},
         {"Height", Number(100000, 4)}},
        PRF_APP_POSITION);
    ASSERT_EQ(StartWindow(), 1u);
    WinSendMsg(client, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_EQ(Get(PRF_APP_POSITION, "Left"), Number(0, 4));
    EXPECT_EQ(Get(PRF_APP_POSITION, "Bottom"), Number(0, 4));
    EXPECT_EQ(Get(PRF_APP_POSITION, "Width"), Number(cxScreen, 4));
    EXPECT_EQ(Get(PRF_APP_POSITION, "Height"), Number(cyScreen, 4));
}

TEST_F(ClockCollectionTest, TheClocksKnowTheTimeBeforeTheyArePainted)
{
    ASSERT_EQ(StartWindow(), 1u);
    PANELTEXTS texts;
    ASSERT_TRUE(QueryPanelTexts(app.panels[0], &texts));
    EXPECT_STRNE(texts.pszTime, "");
}

TEST_F(ClockCollectionTest, TheStartAppliesTheTitleBarPreferenceAndTheIcon)
{
    struct Row {
        const char* name;
        std::string flags;
        HWND parent;  // of the title bar; NULLHANDLE: the frame
    } rows[] = {
        {"no preference: no title bar", "", HWND_OBJECT},
        {"title bar shown", Number(PREF_TITLEBAR, 2), NULLHANDLE},
        {"a Flags of another size is ignored", Number(PREF_TITLEBAR, 4), HWND_OBJECT},
    };
    for (const Row& r : rows) {
        std::remove(path.c_str());
        if (!r.flags.empty()) Put({{"Flags", r.flags}}, PRF_APP_PREFERENCES);
        ASSERT_EQ(StartWindow(), 1u) << r.name;
        for (HWND h : {app.titleBar, app.sysMenu, app.minMax})
            EXPECT_EQ(WinQueryWindow(h, QW_PARENT), r.parent ? r.parent : frame) << r.name;
        EXPECT_NE(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, MPVOID, MPVOID)), 0) << r.name;
        EXPECT_EQ(app.columns, 1) << r.name;
    }
}

TEST_F(ClockCollectionTest, AnAddedClockThatIsCancelledLeavesNothing)
{
    ASSERT_TRUE(StartClocks());
    // The user leaves the clock properties notebook with Cancel.
    WinSetModalDialogHook([](HWND dlg, PVOID) { WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPVOID); },
                          nullptr);
    EXPECT_EQ(AddClock(client), 1u);
    WinSetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(app.count, 2);
    EXPECT_EQ(app.panels[2], NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(client, 5002), NULLHANDLE);
}

TEST_F(ClockCollectionTest, DeletingTheOnlyClockLeavesBackgroundAndTheNextStartHasTheDefaults)
{
    Put({{"Count", Number(1, 2)}, {Key(PRF_KEY_PANEL, 0), Bytes(Record(0, "JST-9", u"Tokyo"))}});
    ASSERT_TRUE(StartClocks());
    ASSERT_EQ(app.count, 1);
    DeleteClock(client, &app, 0);
    EXPECT_EQ(app.count, 0);
    EXPECT_EQ(app.columns, 1);
    LayoutPanels(client);
    WinSendMsg(client, WM_SAVEAPPLICATION, MPVOID, MPVOID);
    EXPECT_EQ(Get(PRF_APP_CLOCKDATA, "Count"), Number(0, 2));
    Restart();
    ASSERT_EQ(app.count, 2);
    EXPECT_STREQ(QueryRecord(app.panels[0]).szTZ, "UTC0");
}

}  // namespace
