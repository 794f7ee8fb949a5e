// The clock window as a screen reader and a keyboard user find it: a list
// whose items are the clocks in the order the window reads, each telling
// its time in words; the keys move between them and act on the one with
// the focus. The time is read from a clock the tests set.
#include "FakeClockFixture.h"

#include <QWidget>

#include <regex>
#include <string>
#include <vector>

#include "app/HoraveldWindow.h"
#include "app/TimeTravel.h"
#include "panel/PanelEntry.h"
#include "platform/win/WinInternal.h"

namespace {

// 2026-12-24 12:00:00 UTC, a Thursday
constexpr long long kNoonMs = 1798113600LL * 1000;

class ClockList : public FakeClockFixture<kNoonMs> {
protected:
    // UTC, Tokyo and Kolkata, two to a column: Tokyo stands above UTC in the
    // first column, Kolkata alone at the bottom of the second.
    void StartThreeClocks(bool fSeconds = true)
    {
        const struct {
            const char* zone;
            const char16_t* desc;
        } clocks[] = {{"UTC0", u"UTC"}, {"Asia/Tokyo", u"Tokyo"}, {"Asia/Kolkata", u"Kolkata"}};
        USHORT i = 0;
        for (const auto& c : clocks) {
            WTDPANELDATA d = Record(i, c.zone, c.desc);
            if (i != 1) d.flFlags &= ~WTDF_COORDS;
            if (!fSeconds) UniStrcpy(d.uniTimeFormat, u"%H.%M");
            Put({{Key("WTDPanel", i), Bytes(d)}});
            ++i;
        }
        Put({{"Count", Number(i, 2)}});
        Put({{"PerColumn", Number(2, 2)}}, PRF_APP_PREFERENCES);
        Restart();
        LayoutPanels(client);
        TimerTick(client);
        ASSERT_TRUE(WinSaveWindowImage(client, dir.File("window.png").c_str()));
        pmwin::widgetOf(frame)->activateWindow();
        WinSetFocus(HWND_DESKTOP, client);
        Drain();
    }

    static WINACCINFO Accessible(HWND hwnd)
    {
        WINACCINFO info{};
        EXPECT_TRUE(WinQueryAccessible(hwnd, &info));
        return info;
    }

    std::vector<HWND> Items()
    {
        const WINACCINFO list = Accessible(client);
        return {list.ahwndChildren, list.ahwndChildren + list.cChildren};
    }

    const WTDPANELINST* Inst(USHORT i) const
    {
        return static_cast<const WTDPANELINST*>(WinQueryWindowPtr(app.panels[i], QWL_USER));
    }

    MRESULT Press(USHORT vk, USHORT fs = 0)
    {
        return WinSendMsg(client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | fs, 1, 0), MPFROM2SHORT(0, vk));
    }
};

TEST_F(ClockList, TheWindowIsAListOfItsClocksInReadingOrder)
{
    StartThreeClocks();
    const WINACCINFO list = Accessible(client);
    EXPECT_EQ(list.ulRole, ULONG(ACCROLE_LIST));
    EXPECT_STREQ(list.szName, "Horaveld");
    // Top to bottom in a column, then the next column.
    EXPECT_EQ(Items(), (std::vector<HWND>{app.panels[1], app.panels[0], app.panels[2]}));
    struct Row {
        USHORT clock;
        const char* name;
        const char* text;
    } rows[] = {
        {0, "UTC", "UTC: 12.00, Thursday 24 December 2026, UTC+00:00, 5 hours ahead"},
        {2, "Kolkata", "Kolkata: 17.30, Thursday 24 December 2026, UTC+05:30, 10 hours 30 minutes ahead"},
    };
    for (const Row& r : rows) {
        const WINACCINFO item = Accessible(app.panels[r.clock]);
        EXPECT_EQ(item.ulRole, ULONG(ACCROLE_LISTITEM)) << r.name;
        EXPECT_STREQ(item.szName, r.name);
        EXPECT_STREQ(item.szText, r.text);
    }
    // With coordinates the day's sunrise and sunset follow, to the minute.
    const std::regex tokyo(
        "Tokyo: 21\\.00, Thursday 24 December 2026, UTC\\+09:00, 14 hours ahead, "
        "sunrise \\d\\d\\.\\d\\d, sunset \\d\\d\\.\\d\\d");
    const std::string text = Accessible(app.panels[1]).szText;
    EXPECT_TRUE(std::regex_match(text, tokyo)) << text;
}

TEST_F(ClockList, WhileTravellingEachClockSaysHowFarFromNow)
{
    StartThreeClocks();
    for (int i = 0; i < 3; ++i) Press(VK_UP, KC_SHIFT);
    EXPECT_STREQ(Accessible(client).szName, "Horaveld  +3:00");
    EXPECT_STREQ(Accessible(app.panels[2]).szText,
                 "Kolkata: 20.30, Thursday 24 December 2026, UTC+05:30, 10 hours 30 minutes ahead, "
                 "now showing 3 hours ahead");
    for (int i = 0; i < 5; ++i) Press(VK_DOWN);
    EXPECT_STREQ(
        Accessible(app.panels[0]).szText,
        "UTC: 13.45, Thursday 24 December 2026, UTC+00:00, 5 hours ahead, now showing 1 hour 45 minutes ahead");
    ReturnToNow(client);
    EXPECT_STREQ(Accessible(app.panels[0]).szText, "UTC: 12.00, Thursday 24 December 2026, UTC+00:00, 5 hours ahead");
}

// A day of ticks with the seconds shown: each clock tells a screen reader
// of each new minute once, and of nothing in between.
TEST_F(ClockList, EachClockIsHeardOnceAMinuteWhateverItsSecondsDo)
{
    StartThreeClocks();
    WinRecordAccessibleEvents(TRUE);
    const ULONG start = 1798156800;  // 2026-12-25 00:00:00 UTC
    const ULONG seconds = 24 * 3600;
    ULONG heard[3] = {};
    for (ULONG t = start; t < start + seconds; ++t) {
        // A tick comes some milliseconds into its second.
        WinSetSimulatedClock(static_cast<long long>(t) * 1000 + (t * 37) % 900, 1);
        TickClocks(&app, t);
        for (USHORT i = 0; i < 3; ++i) {
            WINACCEVENTS events;
            WinTakeAccessibleEvents(app.panels[i], &events);
            heard[i] += events.cTextChanged;
            ASSERT_LE(events.cTextChanged, t % 60 == 0 ? 1u : 0u) << "clock " << i << " at " << t;
        }
    }
    for (USHORT i = 0; i < 3; ++i) EXPECT_EQ(heard[i], seconds / 60) << "clock " << i;
    WinRecordAccessibleEvents(FALSE);
}

// The wheel turned quickly moves the minute of every clock many times; a
// screen reader hears each clock once in that minute.
TEST_F(ClockList, MovingTheShownTimeQuicklyIsHeardOnceAMinute)
{
    StartThreeClocks();
    WinSetSimulatedClock(kNoonMs, 1);
    WinHoldClock(TRUE);
    WinRecordAccessibleEvents(TRUE);
    for (int i = 0; i < 20; ++i) WinSendMsg(client, WM_VSCROLL, MPFROM2SHORT(0, 0), MPFROM2SHORT(0, SB_LINEUP));
    for (USHORT i = 0; i < 3; ++i) {
        WINACCEVENTS events;
        WinTakeAccessibleEvents(app.panels[i], &events);
        EXPECT_EQ(events.cTextChanged, 1u) << "clock " << i;
    }
    WinRecordAccessibleEvents(FALSE);
}

TEST_F(ClockList, TheKeysMoveTheFocusBetweenClocksInReadingOrder)
{
    // Reading order: Tokyo (1), UTC (0), Kolkata (2).
    struct Row {
        const char* name;
        int from;  // clock with the focus, -1 for the window itself
        USHORT vk;
        USHORT fs;
        int to;
    } rows[] = {
        {"tab from the window", -1, VK_TAB, 0, 1},
        {"shift+tab from the window", -1, VK_BACKTAB, KC_SHIFT, 2},
        {"right from the window", -1, VK_RIGHT, 0, 1},
        {"left from the window", -1, VK_LEFT, 0, 2},
        {"tab", 1, VK_TAB, 0, 0},
        {"tab into the next column", 0, VK_TAB, 0, 2},
        {"tab at the end goes round", 2, VK_TAB, 0, 1},
        {"shift+tab", 2, VK_BACKTAB, KC_SHIFT, 0},
        {"shift+tab at the start goes round", 1, VK_BACKTAB, KC_SHIFT, 2},
        {"right", 0, VK_RIGHT, 0, 2},
        {"right at the end stays", 2, VK_RIGHT, 0, 2},
        {"left", 0, VK_LEFT, 0, 1},
        {"left at the start stays", 1, VK_LEFT, 0, 1},
    };
    StartThreeClocks();
    for (const Row& r : rows) {
        WinSetFocus(HWND_DESKTOP, r.from < 0 ? client : app.panels[r.from]);
        ASSERT_TRUE(WinSimulateKey(client, r.fs, r.vk, 0)) << r.name;
        Drain();
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), app.panels[r.to]) << r.name;
        EXPECT_TRUE(Accessible(app.panels[r.to]).fFocused) << r.name;
        EXPECT_EQ(Inst(r.to)->flState & (WTDS_FOCUS | WTDS_KEYFOCUS), ULONG(WTDS_FOCUS | WTDS_KEYFOCUS))
            << r.name << ": the focus frame stands out";
    }
    // The pointer's focus keeps the plain outline; leaving takes both away.
    WinSetFocus(HWND_DESKTOP, app.panels[0]);
    EXPECT_EQ(Inst(0)->flState & (WTDS_FOCUS | WTDS_KEYFOCUS), ULONG(WTDS_FOCUS));
    WinSendMsg(client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_TAB));
    EXPECT_EQ(Inst(0)->flState & (WTDS_FOCUS | WTDS_KEYFOCUS), 0u);
}

TEST_F(ClockList, EnterAndF2OpenTheTypedTimeOnTheFocusedClock)
{
    StartThreeClocks();
    for (USHORT vk : {VK_NEWLINE, VK_ENTER, VK_F2}) {
        WinSetFocus(HWND_DESKTOP, app.panels[2]);
        ASSERT_TRUE(WinSimulateKey(client, 0, vk, 0));
        Drain();
        const HWND entry = WinWindowFromID(app.panels[2], WTD_ENTRY_ID);
        ASSERT_TRUE(entry) << "key " << vk;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry) << "key " << vk;
        WinSimulateKey(entry, 0, VK_ESC, 0);
        Drain();
        EXPECT_EQ(WinWindowFromID(app.panels[2], WTD_ENTRY_ID), NULLHANDLE) << "key " << vk;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), app.panels[2]) << "key " << vk;
        EXPECT_TRUE(Inst(2)->flState & WTDS_KEYFOCUS) << "key " << vk << ": the keyboard's frame";
    }
}

// The menu key and Shift+F10 open the menu for the focused clock, wherever
// the pointer is, and its commands act on that clock.
TEST_F(ClockList, TheMenuFromTheKeyboardActsOnTheFocusedClock)
{
    StartThreeClocks();
    for (USHORT clock : {2, 0}) {
        WinSetFocus(HWND_DESKTOP, app.panels[clock]);
        menus.clear();
        ASSERT_TRUE(WinSimulateKey(client, KC_SHIFT, VK_F10, 0));
        Drain();
        ASSERT_EQ(menus.size(), 1u) << "clock " << clock;
        EXPECT_EQ(app.selected, clock);
        WinPostMsg(client, WM_MENUEND, MPVOID, MPVOID);
        Drain();
    }
    // The context menu as the Menu key sends it to the client, the pointer
    // over another clock.
    WinSetFocus(HWND_DESKTOP, app.panels[1]);
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(app.panels[2], &swp));
    WinSendMsg(client, WM_CONTEXTMENU, MPFROM2SHORT(swp.x + 5, swp.y + 5), MPFROM2SHORT(FALSE, 0));
    EXPECT_EQ(app.selected, 1);
    boxAnswer = MBID_YES;
    WinSendMsg(client, WM_COMMAND, MPFROMSHORT(IDM_DELETECLOCK), MPVOID);
    ASSERT_EQ(app.count, 2);
    EXPECT_EQ(Accessible(app.panels[1]).szName, std::string("Kolkata")) << "Tokyo was deleted";
}

}  // namespace
