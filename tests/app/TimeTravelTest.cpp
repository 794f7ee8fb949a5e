// Looking at another moment: the wheel and the keys move the instant every
// clock shows, a typed time moves them to it, and Escape, Home, a middle
// click or the menu bring them back to now. The time is read from a clock
// the tests set.
#include "FakeClockFixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/TickTimer.h"
#include "app/TimeTravel.h"
#include "panel/PanelEntry.h"
#include "platform/win/WinInternal.h"
#include "tests/support/UtcTime.h"

namespace {

// 2026-12-24 12:00:00 UTC
constexpr long long kNoonMs = 1798113600LL * 1000;


class TimeTravel : public FakeClockFixture<kNoonMs> {
protected:

    // Clocks with the format "%a %H.%M", as the start creates them, laid out
    // and painted once so that their areas are known.
    void StartWith(std::initializer_list<const char*> zones, bool fCoords = false,
                   const char16_t* timeFormat = u"%a %H.%M")
    {
        USHORT i = 0;
        for (const char* zone : zones) {
            WTDPANELDATA d = Record(i, zone, u"Clock");
            if (!fCoords) d.flFlags &= ~WTDF_COORDS;
            UniStrcpy(d.uniTimeFormat, reinterpret_cast<const UniChar*>(timeFormat));
            Put({{Key("WTDPanel", i), Bytes(d)}});
            ++i;
        }
        Put({{"Count", Number(i, 2)}});
        Restart();
        LayoutPanels(client);
        TimerTick(client);
        // Rendered as a paint event would.
        ASSERT_TRUE(WinSaveWindowImage(client, dir.File("window.png").c_str()));
        // The user's window is the active one, as when the user clicks it.
        pmwin::widgetOf(frame)->activateWindow();
        Drain();
    }

    std::string TimeText(USHORT i)
    {
        PANELTEXTS texts;
        return QueryPanelTexts(app.panels[i], &texts) ? texts.pszTime : "";
    }

    std::string SunriseText(USHORT i)
    {
        PANELTEXTS texts;
        return QueryPanelTexts(app.panels[i], &texts) ? texts.pszSunrise : "";
    }

    const WTDPANELINST* Inst(USHORT i) const
    {
        return static_cast<const WTDPANELINST*>(WinQueryWindowPtr(app.panels[i], QWL_USER));
    }

    std::string Title()
    {
        CHAR sz[128] = "";
        WinQueryWindowText(frame, sizeof sz, sz);
        return sz;
    }

    bool MenuHasReturn()
    {
        MENUITEM mi{};
        return WinSendMsg(app.popupMenu, MM_QUERYITEM, MPFROM2SHORT(IDM_RETURNTONOW, FALSE), MPFROMP(&mi)) != 0;
    }

    MRESULT Press(USHORT vk, USHORT fs = 0)
    {
        return WinSendMsg(client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | fs, 1, 0), MPFROM2SHORT(0, vk));
    }

    MRESULT Wheel(USHORT cmd, USHORT fs = 0)
    {
        return WinSendMsg(client, WM_VSCROLL, MPFROM2SHORT(0, fs), MPFROM2SHORT(0, cmd));
    }
};

TEST_F(TimeTravel, TheWheelAndTheKeysMoveTheInstantOfEveryClock)
{
    enum Input { WheelNotch, KeyPress };
    struct Row {
        const char* name;
        Input input;
        USHORT code;  // SB_* or VK_*
        USHORT keys;
        int times;
        const char* utc;    // the UTC clock
        const char* kolkata;
        const char* title;
    } rows[] = {
        {"wheel away", WheelNotch, SB_LINEUP, 0, 1, "Thu 12.15", "Thu 17.45", "Horaveld  +0:15"},
        {"wheel back", WheelNotch, SB_LINEDOWN, 0, 1, "Thu 11.45", "Thu 17.15", "Horaveld  \u22120:15"},
        {"wheel away, twelve notches", WheelNotch, SB_LINEUP, 0, 12, "Thu 15.00", "Thu 20.30", "Horaveld  +3:00"},
        {"wheel with shift", WheelNotch, SB_LINEUP, KC_SHIFT, 1, "Thu 13.00", "Thu 18.30", "Horaveld  +1:00"},
        {"wheel with control", WheelNotch, SB_LINEUP, KC_CTRL, 1, "Fri 12.00", "Fri 17.30", "Horaveld  +1d 0:00"},
        {"wheel back with control", WheelNotch, SB_LINEDOWN, KC_CTRL, 2, "Tue 12.00", "Tue 17.30",
         "Horaveld  \u22122d 0:00"},
        {"up", KeyPress, VK_UP, 0, 1, "Thu 12.15", "Thu 17.45", "Horaveld  +0:15"},
        {"down with shift", KeyPress, VK_DOWN, KC_SHIFT, 1, "Thu 11.00", "Thu 16.30", "Horaveld  \u22121:00"},
        {"up with control", KeyPress, VK_UP, KC_CTRL, 1, "Fri 12.00", "Fri 17.30", "Horaveld  +1d 0:00"},
        {"page up", KeyPress, VK_PAGEUP, 0, 1, "Thu 13.00", "Thu 18.30", "Horaveld  +1:00"},
        {"page down, three times", KeyPress, VK_PAGEDOWN, 0, 3, "Thu 09.00", "Thu 14.30", "Horaveld  \u22123:00"},
        {"page down with control", KeyPress, VK_PAGEDOWN, KC_CTRL, 1, "Wed 12.00", "Wed 17.30", "Horaveld  \u22121d 0:00"},
    };
    StartWith({"UTC0", "Asia/Kolkata"});
    for (const Row& r : rows) {
        for (int i = 0; i < r.times; ++i) {
            const MRESULT taken = r.input == WheelNotch ? Wheel(r.code, r.keys) : Press(r.code, r.keys);
            EXPECT_TRUE(taken) << r.name;
        }
        EXPECT_EQ(TimeText(0), r.utc) << r.name;
        EXPECT_EQ(TimeText(1), r.kolkata) << r.name;
        EXPECT_EQ(Title(), r.title) << r.name;
        EXPECT_TRUE(MenuHasReturn()) << r.name;
        ReturnToNow(client);
    }
}

TEST_F(TimeTravel, OtherKeysAndEscapeAtThePresentAreLeftToOthers)
{
    StartWith({"UTC0"});
    EXPECT_FALSE(Press(VK_ESC));
    EXPECT_FALSE(Press(VK_HOME));
    EXPECT_FALSE(Press(VK_INSERT));
    EXPECT_FALSE(WinSendMsg(client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_KEYUP, 1, 0), MPFROM2SHORT(0, VK_UP)))
        << "a release moves nothing";
    EXPECT_EQ(TimeText(0), "Thu 12.00");
    EXPECT_EQ(Title(), "Horaveld");
    EXPECT_FALSE(MenuHasReturn());
}

TEST_F(TimeTravel, EscapeHomeAMiddleClickAndTheMenuReturnToNow)
{
    struct Row {
        const char* name;
        std::function<void()> act;
    } rows[] = {
        {"Escape", [this] { EXPECT_TRUE(Press(VK_ESC)); }},
        {"Home", [this] { EXPECT_TRUE(Press(VK_HOME)); }},
        {"middle click on a clock",
         [this] {
             QTest::mouseClick(pmwin::widgetOf(app.panels[0]), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
             Drain();
         }},
        {"Return to now",
         [this] {
             WinPostMsg(client, WM_COMMAND, MPFROMSHORT(IDM_RETURNTONOW), MPFROM2SHORT(CMDSRC_MENU, TRUE));
             Drain();
         }},
    };
    StartWith({"UTC0", "Asia/Kolkata"});
    for (const Row& r : rows) {
        Wheel(SB_LINEUP, KC_SHIFT);
        ASSERT_EQ(TimeText(0), "Thu 13.00") << r.name;
        r.act();
        EXPECT_EQ(app.travelOffset, 0) << r.name;
        EXPECT_EQ(TimeText(0), "Thu 12.00") << r.name;
        EXPECT_EQ(TimeText(1), "Thu 17.30") << r.name;
        EXPECT_EQ(Title(), "Horaveld") << r.name;
        EXPECT_FALSE(MenuHasReturn()) << r.name;
    }
}

// The clocks keep their distance from now and go on ticking.
TEST_F(TimeTravel, TheShownInstantRunsOnWithTheClock)
{
    StartWith({"UTC0"});
    for (int i = 0; i < 13; ++i) Wheel(SB_LINEUP);
    ASSERT_EQ(TimeText(0), "Thu 15.15");
    fakeNowMs += 61 * 1000;
    TimerTick(client);
    EXPECT_EQ(TimeText(0), "Thu 15.16");
    EXPECT_EQ(Title(), "Horaveld  +3:15");
    EXPECT_EQ(app.lastTick, ULONG(kNoonMs / 1000 + 61 + 3 * 3600 + 15 * 60));
    // The timer waits for the shown clock's next minute, in real time.
    EXPECT_EQ(app.nextTick, ULONG(kNoonMs / 1000 + 120));
}

// Every clock shows that it is elsewhere; the offset stands in the title,
// or, without a title bar, once on the clock at the top left.
TEST_F(TimeTravel, EachClockShowsItIsNotAtThePresentAndOneSaysHowFar)
{
    struct Row {
        const char* name;
        USHORT flags;
        USHORT perColumn;
        int marked;  // the clock with the offset, -1 for none
    } rows[] = {
        {"with a title bar", PREF_TITLEBAR, 0, -1},
        {"without, one column", 0, 0, 2},
        {"without, two a column", 0, 2, 1},
    };
    StartWith({"UTC0", "Asia/Kolkata", "Europe/Berlin"});
    for (const Row& r : rows) {
        app.flags = r.flags;
        app.perColumn = r.perColumn;
        Wheel(SB_LINEUP);
        for (USHORT i = 0; i < app.count; ++i) {
            EXPECT_TRUE(Inst(i)->flState & WTDS_TRAVEL) << r.name << ", clock " << i;
            const std::u16string marker(reinterpret_cast<const char16_t*>(Inst(i)->uniTravel));
            EXPECT_EQ(marker, i == r.marked ? u"+0:15" : u"") << r.name << ", clock " << i;
        }
        ReturnToNow(client);
        for (USHORT i = 0; i < app.count; ++i) {
            EXPECT_FALSE(Inst(i)->flState & WTDS_TRAVEL) << r.name << ", clock " << i;
            EXPECT_EQ(Inst(i)->uniTravel[0], 0) << r.name << ", clock " << i;
        }
    }
}

// The title and the marker tell hours and minutes, never seconds, and a
// negative offset with a minus sign; the 8-bit form, for faces without
// one, with a hyphen.
TEST_F(TimeTravel, TheOffsetIsToldInHoursAndMinutes)
{
    struct Row {
        const char* name;
        LONG offset;
        const char* text;  // UTF-8, as the title shows it
        const char16_t* marker;
        const char* eightBit;
    } rows[] = {
        {"later, with seconds", 7 * 3600 + 31 * 60 + 20, "+7:31", u"+7:31", "+7:31"},
        {"earlier, with seconds", -(7 * 3600 + 31 * 60 + 20), "\u22127:31", u"\u22127:31", "-7:31"},
        {"earlier, seconds short of a minute", -(7 * 3600 + 31 * 60 + 59), "\u22127:31", u"\u22127:31", "-7:31"},
        {"under a minute", 59, "+0:00", u"+0:00", "+0:00"},
        {"days, hours, minutes and seconds earlier", -(2 * TRAVEL_DAY + 3 * 3600 + 4 * 60 + 5), "\u22122d 3:04",
         u"\u22122d 3:04", "-2d 3:04"},
    };
    for (const Row& r : rows) {
        CHAR sz[32];
        FormatTravelOffset(r.offset, sz, sizeof sz);
        EXPECT_STREQ(sz, r.text) << r.name;
    }
    StartWith({"UTC0"});
    app.flags = 0;  // without a title bar the clock tells it
    for (const Row& r : rows) {
        ReturnToNow(client);
        TravelBy(client, r.offset);
        EXPECT_EQ(Title(), std::string("Horaveld  ") + r.text) << r.name;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(Inst(0)->uniTravel)), r.marker) << r.name;
        EXPECT_STREQ(Inst(0)->szTravel, r.eightBit) << r.name;
    }
}

// Sunrise and sunset are those of the day shown: the same as when that day
// comes.
TEST_F(TimeTravel, SunriseAndSunsetFollowTheShownDay)
{
    StartWith({"Europe/Paris"}, true);
    const std::string winter = SunriseText(0);
    ASSERT_FALSE(winter.empty());
    TravelBy(client, 180 * TRAVEL_DAY);
    const std::string summer = SunriseText(0);
    EXPECT_NE(summer, winter);
    ReturnToNow(client);
    EXPECT_EQ(SunriseText(0), winter);
    fakeNowMs += 180LL * TRAVEL_DAY * 1000;
    TimerTick(client);
    EXPECT_EQ(SunriseText(0), summer);
}

// Berlin turns its clocks forward at 01:00 UTC on 28 March 2027, New York
// had done so two weeks before, Kolkata keeps its hour.
TEST_F(TimeTravel, AMoveAcrossADaylightSavingChangeIsRightOnEveryClock)
{
    fakeNowMs = Utc(2027, 3, 28, 0, 30) * 1000LL;
    StartWith({"UTC0", "Europe/Berlin", "America/New_York", "Asia/Kolkata"});
    ASSERT_EQ(TimeText(1), "Sun 01.30");
    for (int i = 0; i < 4; ++i) Wheel(SB_LINEUP);
    EXPECT_EQ(TimeText(0), "Sun 01.30");
    EXPECT_EQ(TimeText(1), "Sun 03.30") << "an hour on, and the clocks turned forward";
    EXPECT_EQ(TimeText(2), "Sat 21.30");
    EXPECT_EQ(TimeText(3), "Sun 07.00");
    Press(VK_DOWN, KC_SHIFT);
    EXPECT_EQ(TimeText(1), "Sun 01.30") << "and back across it";
}

class TypedTime : public TimeTravel {
protected:
    // Double-clicks clock i's time, types the text and presses Enter.
    void TypeTime(USHORT i, const char* text)
    {
        WTDPANELINST* p = static_cast<WTDPANELINST*>(WinQueryWindowPtr(app.panels[i], QWL_USER));
        const RECTL& t = p->rclTime;
        QWidget* w = pmwin::widgetOf(app.panels[i]);
        const int x = (t.xLeft + t.xRight) / 2, y = w->height() - 1 - (t.yBottom + t.yTop) / 2;
        ASSERT_GT(t.xRight, t.xLeft) << "the time was painted";
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        HWND entry = WinWindowFromID(app.panels[i], WTD_ENTRY_ID);
        ASSERT_TRUE(entry) << "the entry opened";
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry);
        WinSetWindowText(entry, text);
        WinSimulateKey(entry, 0, VK_NEWLINE, 0);
        Drain();
    }
};

TEST_F(TypedTime, EnterMovesEveryClockToThatTimeOfTheClocksZone)
{
    struct Row {
        const char* name;
        USHORT clock;
        const char* typed;
        const char* utc, *berlin, *kolkata;
        const char* note;  // a part of what the user is told, or "" for nothing
    } rows[] = {
        {"in Kolkata", 2, "21:30", "Sat 16.00", "Sat 17.00", "Sat 21.30", ""},
        {"with a day half", 2, "9:30 pm", "Sat 16.00", "Sat 17.00", "Sat 21.30", ""},
        {"in Berlin", 1, "9:30", "Sat 08.30", "Sat 09.30", "Sat 14.00", ""},
        {"seconds", 0, "23:59:59", "Sat 23.59", "Sun 00.59", "Sun 05.29", ""},
    };
    fakeNowMs = Utc(2027, 3, 27, 12) * 1000LL;
    StartWith({"UTC0", "Europe/Berlin", "Asia/Kolkata"});
    for (const Row& r : rows) {
        ReturnToNow(client);
        TypeTime(r.clock, r.typed);
        EXPECT_EQ(WinWindowFromID(app.panels[r.clock], WTD_ENTRY_ID), NULLHANDLE) << r.name << ": closed";
        EXPECT_EQ(TimeText(0), r.utc) << r.name;
        EXPECT_EQ(TimeText(1), r.berlin) << r.name;
        EXPECT_EQ(TimeText(2), r.kolkata) << r.name;
        EXPECT_TRUE(boxes.empty()) << r.name;
    }
}

// A double click opens the entry over the time as large as the time is
// drawn, in large and compact panels, holding the shown time in the clock's 12- or 24-hour
// form, which Enter takes as it is: the clocks stay in the minute they show.
TEST_F(TypedTime, TheEntryIsAsLargeAsTheTimeAndHoldsItInTheClocksForm)
{
    struct Row {
        const char* name;
        LONG cyClient;
        const char16_t* format;
        bool compact;
        const char* held;
    } rows[] = {
        {"large, 12 hours", 200, u"%I:%M:%S %p", false, "9:05 PM"},
        {"large, 24 hours", 200, u"%H:%M:%S", false, "21:05"},
        {"tall, 12 hours without the day's half", 400, u"%I:%M", false, "9:05 PM"},
        {"compact, 24 hours", 40, u"%a %H.%M", true, "21:05"},
        {"compact, 12 hours", 30, u"%l:%M %p", true, "9:05 PM"},
    };
    int second = 0;  // a new time for each start, or its tick changes nothing
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fakeNowMs = (Utc(2026, 12, 24, 21, 5) + second++) * 1000LL;
        StartWith({"UTC0"}, false, r.format);
        WinSetWindowPos(client, NULLHANDLE, 0, 0, 300, r.cyClient, SWP_SIZE | SWP_MOVE);
        LayoutPanels(client);
        ASSERT_TRUE(WinSaveWindowImage(client, dir.File("window.png").c_str()));
        const HWND panel = app.panels[0];
        ASSERT_EQ((Inst(0)->flFlags & WTDF_COMPACT) != 0, r.compact);
        const WTDTIMEMARKS& marks = Inst(0)->timeMarks;
        ASSERT_TRUE(marks.fValid) << "the time was drawn";

        const std::string shown = TimeText(0);
        // A desktop's double click as the window layer tells it: the first
        // press and release click, the second press is the double click,
        // its release clicks again.
        const RECTL& t = Inst(0)->rclTime;
        const MPARAM mpAt = MPFROM2SHORT((t.xLeft + t.xRight) / 2, (t.yBottom + t.yTop) / 2);
        WinSetFocus(HWND_DESKTOP, panel);
        for (ULONG msg : {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK, WM_BUTTON1DBLCLK, WM_BUTTON1UP, WM_BUTTON1CLICK})
            WinSendMsg(panel, msg, mpAt, MPFROM2SHORT(HT_NORMAL, 0));
        EXPECT_FALSE(Inst(0)->flState & WTDS_SHOWDATE) << "the double click leaves the time shown";
        const HWND entry = WinWindowFromID(panel, WTD_ENTRY_ID);
        ASSERT_TRUE(entry);
        CHAR szHeld[32] = "";
        WinQueryWindowText(entry, sizeof szHeld, szHeld);
        EXPECT_STREQ(szHeld, r.held);

        auto* field = qobject_cast<QLineEdit*>(pmwin::widgetOf(entry));
        ASSERT_TRUE(field);
        EXPECT_NEAR(QFontInfo(field->font()).pixelSize(), marks.lSize, 1) << "as large as the time";
        // The whole line of the font shows inside the field, which shows
        // inside the panel.
        const QFontMetrics fm(field->font());
        const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        EXPECT_GE(field->height() - 2 * frame, fm.height());
        EXPECT_TRUE(pmwin::widgetOf(panel)->rect().contains(field->geometry()))
            << "panel " << pmwin::widgetOf(panel)->height() << " high, field at " << field->geometry().y() << ", "
            << field->height() << " high";

        WinSimulateKey(entry, 0, VK_NEWLINE, 0);
        Drain();
        EXPECT_FALSE(WinIsWindow(hab, entry)) << "taken as it stood";
        EXPECT_LE(std::abs(app.travelOffset), 59) << "the clocks stay in the minute they showed, " << shown;
        EXPECT_TRUE(boxes.empty());
    }
}

// On 28 March 2027 Berlin's clocks go from 02:00 straight to 03:00, and on
// 31 October from 03:00 back to 02:00.
TEST_F(TypedTime, ATimeTheClockSkipsTakesTheNextInstantAndSaysSo)
{
    fakeNowMs = Utc(2027, 3, 28, 12) * 1000LL;
    StartWith({"UTC0", "Europe/Berlin", "Asia/Kolkata"});
    TypeTime(1, "02:30");
    EXPECT_EQ(TimeText(1), "Sun 03.00");
    EXPECT_EQ(TimeText(0), "Sun 01.00");
    EXPECT_EQ(TimeText(2), "Sun 06.30");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("02:30 does not occur"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Sun 03.00"), std::string::npos) << boxes[0].text;
}

TEST_F(TypedTime, ATimeTheClockShowsTwiceTakesTheFirstAndSaysSo)
{
    fakeNowMs = Utc(2027, 10, 31, 12) * 1000LL;
    StartWith({"UTC0", "Europe/Berlin"});
    TypeTime(1, "2:30");
    EXPECT_EQ(TimeText(0), "Sun 00.30") << "02:30 summer time";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("occurs twice"), std::string::npos) << boxes[0].text;
}

// The clocks travel a day inside the 32-bit time values, 1970-01-02 00:00
// to 2106-02-06 06:28:15 UTC, and at most 2^31 - 1 seconds from now. A
// typed time inside that is shown however near its ends; one outside keeps
// the entry open, telling why.
TEST_F(TypedTime, ATimeNearTheEndsOfTheRangeIsShownOrRefusedWithAReason)
{
    constexpr long long kLast = 0xFFFFFFFFLL - 24 * 3600;
    struct Row {
        const char* name;
        long long now;  // seconds since 1970, UTC
        const char* typed;
        long long shown;    // the instant the clocks show after Enter; 0: refused
        const char* range;  // what the refusal tells
    } rows[] = {
        {"an hour after the first", 86400 + 3600, "00:30", 86400 + 1800, ""},
        {"the first itself", 86400 + 3600, "00:00", 86400, ""},
        {"a minute before the last", kLast - 3 * 3600, "06:27", kLast - 75, ""},
        {"before the first", 43200, "06:00", 0,
         "06:00 on this day: they show 1970-01-02 00:00 to 2038-01-19 15:14 UTC"},
        {"after the last, now being later still", kLast + 23 * 3600, "06:30", 0,
         "2038-01-19 02:15 to 2106-02-06 06:28 UTC"},
        {"a second after the last", kLast - 3600, "06:28:16", 0, "2038-01-18 02:15 to 2106-02-06 06:28 UTC"},
    };
    for (const Row& r : rows) {
        fakeNowMs = r.now * 1000;
        StartWith({"UTC0"});
        ReturnToNow(client);
        TypeTime(0, r.typed);
        const HWND entry = WinWindowFromID(app.panels[0], WTD_ENTRY_ID);
        EXPECT_EQ(r.now + app.travelOffset, r.shown ? r.shown : r.now) << r.name;
        EXPECT_EQ(entry != NULLHANDLE, r.shown == 0) << r.name << ": the entry stays open only when refused";
        if (entry && !r.shown) {
            const POINTL ptl = {1, 1};
            CHAR szTip[256] = "";
            WinQueryToolTip(entry, &ptl, sizeof szTip, szTip);
            EXPECT_NE(std::string(szTip).find(r.range), std::string::npos) << r.name << ": " << szTip;
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry) << r.name;
        }
        EXPECT_TRUE(boxes.empty()) << r.name;
    }
}

// A text that is no time turns the entry red and leaves it open, however
// often Enter is pressed; typing takes the red back; Escape closes it.
TEST_F(TypedTime, ATextThatIsNoTimeKeepsTheEntryOpenAndEscapeClosesIt)
{
    StartWith({"UTC0"});
    const HWND panel = app.panels[0];
    const auto marked = [](HWND entry) {
        LONG rgb = 0;
        ULONG id = 0;
        return WinQueryPresParam(entry, PP_BACKGROUNDCOLOR, 0, &id, sizeof rgb, &rgb, QPF_NOINHERIT) == sizeof rgb;
    };
    TypeTime(0, "half past nine");
    const HWND entry = WinWindowFromID(panel, WTD_ENTRY_ID);
    ASSERT_TRUE(entry);
    EXPECT_EQ(app.travelOffset, 0);
    EXPECT_TRUE(marked(entry));
    const QImage shown = pmwin::widgetOf(entry)->grab().toImage();
    const QColor ground = shown.pixelColor(1, shown.height() / 2);
    EXPECT_GT(ground.red(), 2 * std::max(ground.green(), ground.blue())) << "red: " << ground.name().toStdString();
    WinSimulateKey(entry, 0, VK_NEWLINE, 0);
    Drain();
    EXPECT_EQ(WinWindowFromID(panel, WTD_ENTRY_ID), entry) << "Enter again: still open";
    EXPECT_TRUE(marked(entry));
    EXPECT_EQ(app.travelOffset, 0);
    WinSetWindowText(entry, "half past nin");
    EXPECT_FALSE(marked(entry)) << "corrected";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry);
    WinSimulateKey(entry, 0, VK_ESC, 0);
    Drain();
    EXPECT_FALSE(WinIsWindow(hab, entry));
    EXPECT_EQ(app.travelOffset, 0);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), app.panels[0]);
}

}  // namespace
