// Add clock: the new panel runs through the clock properties notebook and
// joins the clocks only on OK.
#include "ClockPropsFixture.h"

namespace {

using namespace propstest;

class AddClockTest : public ClockPropsFixture {
protected:
    void SetUp() override
    {
        ClockPropsFixture::SetUp();
        AddPanel(Record("UTC0", u"(Coordinated Universal Time)"));
        AddPanel(Record("CET-1CEST", u"(Local Time)", WTDF_DEFAULT | (WTDF_LINES & ~WTDF_LINEBOTTOM)));
        // The clocks have ticked, as they have once the window is up.
        app.lastTick = 1700000000;
        TickClocks(&app, app.lastTick);
    }
};

TEST_F(AddClockTest, OkKeepsTheNewClockAndItShowsTheTimeAtOnce)
{
    user = [](HWND dlg) {
        Type(dlg, IDC_DESCRIPTION, "Tokyo");
        Type(dlg, IDC_ZONERULE, "Asia/Tokyo");
        PressButton(dlg, DID_OK);
    };
    EXPECT_EQ(AddClock(client), 1u);
    ASSERT_EQ(app.count, 3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, "Clock 3 - Properties");
    const WTDPANELDATA added = Query(app.panels[2]);
    EXPECT_EQ(Text(added.uniDesc), u"Tokyo");
    EXPECT_STREQ(added.szTZ, "Asia/Tokyo");
    EXPECT_EQ(added.flFlags & WTDF_LINES, ULONG(WTDF_LINES & ~WTDF_LINEBOTTOM)) << "the lines of a later clock";
    PANELTEXTS texts{};
    ASSERT_TRUE(QueryPanelTexts(app.panels[2], &texts));
    // 1700000000 is 2023-11-14 22:13:20 UTC, 07:13:20 the next day in Tokyo.
    EXPECT_EQ(Text(texts.puniTime), u"07:13:20");
}

// A new clock compares its date with the local one as the others do.
TEST_F(AddClockTest, TheNewClockKnowsTheLocalDate)
{
    std::snprintf(app.envTZ, sizeof app.envTZ, "UTC0");
    app.fDayMark = TRUE;
    user = [](HWND dlg) {
        Type(dlg, IDC_ZONERULE, "Asia/Tokyo");
        PressButton(dlg, DID_OK);
    };
    ASSERT_EQ(AddClock(client), 1u);
    ASSERT_EQ(app.count, 3);
    PANELTEXTS texts{};
    ASSERT_TRUE(QueryPanelTexts(app.panels[2], &texts));
    EXPECT_STREQ(texts.pszDayMark, "+1") << "07:13:20 the next day in Tokyo";
}

void TypeKeys(const std::string& text)
{
    for (char c : text) WinSimulateKey(NULLHANDLE, 0, 0, USHORT(c));
}

// A new user with the keyboard only: the typed texts replace what the new
// clock started with, and Enter keeps the clock.
TEST_F(AddClockTest, ANewClockCanBeSetUpWithTheKeyboardOnly)
{
    user = [](HWND) {
        TypeKeys("Tokyo");
        WinSimulateKey(NULLHANDLE, 0, VK_TAB, 0);
        TypeKeys("Asia/Tokyo");
        WinSimulateKey(NULLHANDLE, 0, VK_NEWLINE, '\r');
    };
    EXPECT_EQ(AddClock(client), 1u);
    ASSERT_EQ(app.count, 3);
    const WTDPANELDATA added = Query(app.panels[2]);
    EXPECT_EQ(Text(added.uniDesc), u"Tokyo");
    EXPECT_STREQ(added.szTZ, "Asia/Tokyo");
}

TEST_F(AddClockTest, CancelDestroysTheNewClock)
{
    struct Row {
        const char* name;
        void (*end)(HWND dlg);
    } rows[] = {
        {"the Cancel button", [](HWND dlg) { PressButton(dlg, DID_CANCEL); }},
        {"Escape", [](HWND dlg) { WinSimulateKey(Item(dlg, IDC_ZONERULE), 0, VK_ESC, 0x1B); }},
    };
    for (const Row& r : rows) {
        user = [&r](HWND dlg) {
            Type(dlg, IDC_DESCRIPTION, "Tokyo");
            r.end(dlg);
        };
        EXPECT_EQ(AddClock(client), 1u) << r.name;
        EXPECT_EQ(app.count, 2) << r.name;
        EXPECT_EQ(app.panels[2], NULLHANDLE) << r.name;
        EXPECT_EQ(WinWindowFromID(client, PANEL_ID_BASE + 2), NULLHANDLE) << r.name;
    }
}

TEST_F(AddClockTest, TheCommandsOfTheMenuOpenTheNotebook)
{
    struct Row {
        const char* name;
        USHORT command;
        USHORT selected;
        const char* title;  // nullptr: no notebook
    } rows[] = {
        {"properties of the second clock", IDM_CLOCKPROPERTIES, 1, "Clock 2 - Properties"},
        {"properties over the background", IDM_CLOCKPROPERTIES, NO_CLOCK, nullptr},
        {"add clock", IDM_ADDCLOCK, NO_CLOCK, "Clock 3 - Properties"},
    };
    for (const Row& r : rows) {
        opened.clear();
        app.selected = r.selected;
        WinSendMsg(client, WM_COMMAND, MPFROMSHORT(r.command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        ASSERT_EQ(opened.size(), r.title ? 1u : 0u) << r.name;
        if (r.title) {
            EXPECT_EQ(opened[0].title, r.title) << r.name;
        }
    }
}

// One add at a time, and none beyond twelve clocks: an add asked for while
// the notebook of another is open (from the tray's menu) would take the same
// slot and lose the first clock, or count a thirteenth.
TEST_F(AddClockTest, AnAddWhileAnotherIsOpenOrWithTwelveClocksIsRefused)
{
    struct Row {
        const char* name;
        USHORT before;
    } rows[] = {
        {"from two clocks", 2},
        {"from eleven clocks", 11},
    };
    for (const Row& r : rows) {
        while (app.count < r.before) AddPanel(Record("UTC0", u"More"));
        opened.clear();
        static ULONG nested;
        user = [this](HWND dlg) {
            if (opened.size() > 1) {  // a second notebook: accepted, as the worst case
                PressButton(dlg, DID_OK);
                return;
            }
            nested = AddClock(client);
            Type(dlg, IDC_DESCRIPTION, "Kept");
            PressButton(dlg, DID_OK);
        };
        EXPECT_EQ(AddClock(client), 1u) << r.name;
        EXPECT_EQ(nested, 0u) << r.name;
        EXPECT_EQ(opened.size(), 1u) << r.name << ": no second notebook";
        ASSERT_EQ(app.count, r.before + 1) << r.name;
        ASSERT_TRUE(app.panels[r.before]) << r.name;
        EXPECT_EQ(Text(Query(app.panels[r.before]).uniDesc), u"Kept") << r.name;
    }
    ASSERT_EQ(app.count, MAX_CLOCKS);
    opened.clear();
    EXPECT_EQ(AddClock(client), 0u) << "twelve clocks";
    EXPECT_TRUE(opened.empty()) << "twelve clocks";
    EXPECT_EQ(app.count, MAX_CLOCKS);
}

}  // namespace
