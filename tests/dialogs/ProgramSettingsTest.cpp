// The program settings notebook driven as a user would: what OK applies to
// the window and its clocks, and what Cancel and Escape leave alone.
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <set>

#include "platform/win/WinCore.h"

#include "AccessibleReading.h"
#include "SettingsFixture.h"

namespace {

using namespace settingstest;

class ProgramSettings : public SettingsFixture {};

void PressOk(HWND dlg)
{
    Press(dlg, DID_OK);
}

// Everything a user could change, so that a dismissal shows it kept none.
void ChangeEverything(HWND dlg)
{
    Check(dlg, false);
    SetSpin(dlg, IDC_COMPACTTHRESHOLD, 120);
    SetSpin(dlg, IDC_DESCWIDTH, 90);
    SetSpin(dlg, IDC_PERCOLUMN, 1);
    Select(dlg, 2);
    Press(dlg, IDC_MOVEUP);
}

TEST_F(ProgramSettings, OkWithNothingChangedSendsTheWidthAndLaysOutAgain)
{
    AddNumberedClocks(3);
    const std::vector<HWND> before = Panels();
    Run(PressOk);
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(TitleBarShown());
    EXPECT_EQ(Panels(), before) << "no re-ordering";
    EXPECT_EQ(app.flags, PREF_TITLEBAR);
    EXPECT_EQ(app.compactThreshold, 50);
    EXPECT_EQ(app.perColumn, 0);
    EXPECT_EQ(app.columns, 1);
    for (USHORT i = 0; i < app.count; ++i) {
        EXPECT_EQ(Record(app.panels[i]).bDescWidth, 40) << "clock " << i << " got the unchanged width";
        SWP swp;
        WinQueryWindowPos(app.panels[i], &swp);
        EXPECT_GT(swp.cy, 0) << "clock " << i << " was laid out";
    }
    EXPECT_TRUE(boxes.empty());
}

// What a screen reader hears of the page's spin buttons: the text beside
// each as its name, the value shown and its limits.
TEST_F(ProgramSettings, TheSpinButtonsTellTheirLabelsValuesAndLimits)
{
    using a11ytest::SpinReading;
    AddNumberedClocks(2);
    struct Row {
        ULONG id;
        const char* name;
        SpinReading reading;
    };
    const Row rows[] = {
        {IDC_COMPACTTHRESHOLD, "Use compact view below", {50, 0, 500, 1}},
        {IDC_DESCWIDTH, "Compact description width", {40, 0, 100, 1}},
        {IDC_PERCOLUMN, "per column (0 = single column only)", {0, 0, 12, 1}},
    };
    std::vector<std::string> names;
    std::vector<SpinReading> readings;
    Run([&](HWND dlg) {
        for (const Row& row : rows) {
            names.push_back(a11ytest::Name(Item(dlg, row.id)));
            readings.push_back(a11ytest::ValueOf(Item(dlg, row.id)));
        }
        Press(dlg, DID_CANCEL);
    });
    ASSERT_EQ(names.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(names[i], rows[i].name);
        EXPECT_EQ(readings[i], rows[i].reading) << rows[i].name;
    }
}

// The program's resources without the page template: the notebook opens
// with its buttons and no page.
TEST_F(ProgramSettings, WithoutItsPageOkStillAppliesTheUnchangedSettings)
{
    std::vector<RESDIALOG> frameOnly;
    for (ULONG i = 0; i < ProgramResources.cDialogs; ++i)
        if (ProgramResources.dialogs[i].id != IDD_COMMONPAGE) frameOnly.push_back(ProgramResources.dialogs[i]);
    RESMODULE withoutPage = ProgramResources;
    withoutPage.dialogs = frameOnly.data();
    withoutPage.cDialogs = ULONG(frameOnly.size());
    WinBindModuleResources(NULLHANDLE, &withoutPage);
    AddNumberedClocks(2);
    bool noPage = false;
    Run([&noPage](HWND dlg) {
        noPage = Item(dlg, IDC_SHOWTITLEBAR) == NULLHANDLE;
        PressOk(dlg);
    });
    WinBindModuleResources(NULLHANDLE, &ProgramResources);
    EXPECT_TRUE(noPage);
    EXPECT_TRUE(TitleBarShown());
    EXPECT_EQ(app.flags, PREF_TITLEBAR);
    EXPECT_EQ(app.compactThreshold, 50);
    for (HWND p : Panels()) EXPECT_EQ(Record(p).bDescWidth, 40) << "the width was sent all the same";
}

TEST_F(ProgramSettings, TheMenuCommandOpensTheNotebook)
{
    AddNumberedClocks(2);
    std::string title;
    user = [&title](HWND dlg) {
        char sz[64] = "";
        WinQueryWindowText(dlg, sizeof sz, sz);
        title = sz;
        Check(dlg, false);
        PressOk(dlg);
    };
    WinSendMsg(client, WM_COMMAND, MPFROMSHORT(IDM_PROGRAMSETTINGS), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(title, "Horaveld - Settings");
    EXPECT_FALSE(TitleBarShown());
}

TEST_F(ProgramSettings, CancelEscapeAndCloseChangeNothing)
{
    struct Row {
        const char* name;
        std::function<void(HWND)> end;
    } rows[] = {
        {"the Cancel button", [](HWND dlg) { Press(dlg, DID_CANCEL); }},
        {"Escape in the page", [](HWND dlg) { WinSimulateKey(Item(dlg, IDC_SHOWTITLEBAR), 0, VK_ESC, 0x1B); }},
        {"Escape in the list", [](HWND dlg) { WinSimulateKey(Item(dlg, IDC_CLOCKLIST), 0, VK_ESC, 0x1B); }},
        {"the close button", [](HWND dlg) { WinPostMsg(dlg, WM_CLOSE, MPVOID, MPVOID); }},
    };
    AddNumberedClocks(3);
    const std::vector<HWND> before = Panels();
    for (const Row& r : rows) {
        Run([&r](HWND dlg) {
            ChangeEverything(dlg);
            r.end(dlg);
        });
        EXPECT_TRUE(TitleBarShown()) << r.name;
        EXPECT_EQ(Panels(), before) << r.name;
        EXPECT_EQ(app.flags, PREF_TITLEBAR) << r.name;
        EXPECT_EQ(app.compactThreshold, 50) << r.name;
        EXPECT_EQ(app.descWidth, 40) << r.name;
        EXPECT_EQ(app.perColumn, 0) << r.name;
        for (HWND p : Panels()) EXPECT_EQ(Record(p).bDescWidth, 0) << r.name << ": no width was sent";
    }
}

TEST_F(ProgramSettings, TheTitleBarAppearsAndGoesAtOnce)
{
    struct Row {
        const char* name;
        bool shownBefore;
        bool checked;
    } rows[] = {
        {"turned on while hidden", false, true},
        {"turned off while shown", true, false},
        {"left on", true, true},
        {"left off", false, false},
    };
    AddNumberedClocks(2);
    for (const Row& r : rows) {
        SetTitleBarVisible(&app, frame, r.shownBefore);
        app.flags = r.shownBefore ? PREF_TITLEBAR : 0;
        Run([&r](HWND dlg) {
            EXPECT_EQ(SHORT1FROMMR(WinSendMsg(Item(dlg, IDC_SHOWTITLEBAR), BM_QUERYCHECK, 0, 0)), r.shownBefore)
                << r.name << ": the box shows the preference";
            Check(dlg, r.checked);
            PressOk(dlg);
        });
        EXPECT_EQ(TitleBarShown(), r.checked) << r.name;
        EXPECT_EQ(WinQueryWindow(app.sysMenu, QW_PARENT) == frame, r.checked) << r.name << ": system menu";
        EXPECT_EQ(WinQueryWindow(app.minMax, QW_PARENT) == frame, r.checked) << r.name << ": min/max buttons";
        EXPECT_EQ(app.flags & PREF_TITLEBAR, r.checked ? PREF_TITLEBAR : 0) << r.name;
    }
}

TEST_F(ProgramSettings, TheDayMarkerBoxTurnsTheMarkerOffAndOn)
{
    std::snprintf(app.envTZ, sizeof app.envTZ, "America/Los_Angeles");
    AddClocks({{u"Greenwich", "UTC0"}});
    app.fDayMark = TRUE;
    SetClocksHome(&app);
    // 20:30 on 24 December in Los Angeles, the 25th in Greenwich.
    WinSendMsg(app.panels[0], WTDM_TICK, MPFROMLONG(1798173000UL), MPVOID);
    const auto marker = [this] {
        PANELTEXTS t{};
        EXPECT_TRUE(QueryPanelTexts(app.panels[0], &t));
        std::u16string s;
        for (const UniChar* p = t.puniDayMark; p && *p; ++p) s.push_back(char16_t(*p));
        return s;
    };
    ASSERT_EQ(marker(), u"+1");
    for (bool checked : {false, true}) {
        Run([checked](HWND dlg) {
            EXPECT_EQ(SHORT1FROMMR(WinSendMsg(Item(dlg, IDC_SHOWDAYMARK), BM_QUERYCHECK, 0, 0)), !checked)
                << "the box shows the option";
            WinSendMsg(Item(dlg, IDC_SHOWDAYMARK), BM_SETCHECK, MPFROMSHORT(checked), 0);
            PressOk(dlg);
        });
        EXPECT_EQ(app.fDayMark, checked);
        EXPECT_EQ(marker(), checked ? u"+1" : u"") << "at once";
    }
    Run([](HWND dlg) {
        WinSendMsg(Item(dlg, IDC_SHOWDAYMARK), BM_SETCHECK, MPFROMSHORT(0), 0);
        Press(dlg, DID_CANCEL);
    });
    EXPECT_TRUE(app.fDayMark) << "Cancel keeps it";
}

TEST_F(ProgramSettings, ClocksPerColumnGiveTheColumns)
{
    struct Row {
        const char* name;
        USHORT clocks;
        LONG perColumn;
        USHORT columns;
    } rows[] = {
        {"0: one column whatever the count", 12, 0, 1},
        {"5 with 12 clocks", 12, 5, 3},
        {"12 with 12 clocks", 12, 12, 1},
        {"4 with 6 clocks", 6, 4, 2},
        {"no clocks", 0, 5, 1},
    };
    for (const Row& r : rows) {
        for (HWND p : Panels()) WinDestroyWindow(p);
        app.count = 0;
        AddNumberedClocks(r.clocks);
        Run([&r](HWND dlg) {
            SetSpin(dlg, IDC_PERCOLUMN, r.perColumn);
            PressOk(dlg);
        });
        EXPECT_EQ(app.perColumn, r.perColumn) << r.name;
        EXPECT_EQ(app.columns, r.columns) << r.name;
        std::set<LONG> lefts;
        for (HWND p : Panels()) {
            SWP swp;
            WinQueryWindowPos(p, &swp);
            lefts.insert(swp.x);
        }
        if (r.clocks) {
            EXPECT_EQ(lefts.size(), r.columns) << r.name << ": the panels stand in that many columns";
        }
    }
}

TEST_F(ProgramSettings, SpinButtonsKeepTheirLimits)
{
    struct Row {
        const char* name;
        ULONG id;
        const char* typed;
        USHORT AppData::*field;
        USHORT expected;
    } rows[] = {
        {"threshold at its top", IDC_COMPACTTHRESHOLD, "500", &AppData::compactThreshold, 500},
        {"threshold above 500 keeps its value", IDC_COMPACTTHRESHOLD, "501", &AppData::compactThreshold, 50},
        {"threshold below 0 keeps its value", IDC_COMPACTTHRESHOLD, "-1", &AppData::compactThreshold, 50},
        {"threshold as text keeps its value", IDC_COMPACTTHRESHOLD, "many", &AppData::compactThreshold, 50},
        {"per column at its top", IDC_PERCOLUMN, "12", &AppData::perColumn, 12},
        {"per column above 12 keeps its value", IDC_PERCOLUMN, "13", &AppData::perColumn, 0},
        {"per column at 0", IDC_PERCOLUMN, "0", &AppData::perColumn, 0},
    };
    AddNumberedClocks(2);
    for (const Row& r : rows) {
        app.compactThreshold = 50;
        app.perColumn = 0;
        Run([&r](HWND dlg) {
            WinSetWindowText(Item(dlg, r.id), r.typed);
            PressOk(dlg);
        });
        EXPECT_EQ(app.*r.field, r.expected) << r.name;
    }
    struct WidthRow {
        const char* name;
        const char* typed;
        UCHAR expected;
    } widths[] = {
        {"width at its top", "100", 100},
        {"width above 100 keeps its value", "101", 40},
        {"width at 0", "0", 0},
    };
    for (const WidthRow& r : widths) {
        app.descWidth = 40;
        Run([&r](HWND dlg) {
            WinSetWindowText(Item(dlg, IDC_DESCWIDTH), r.typed);
            PressOk(dlg);
        });
        EXPECT_EQ(app.descWidth, r.expected) << r.name;
    }
}

TEST_F(ProgramSettings, TheSpinButtonsOfferTheirRanges)
{
    struct Row {
        const char* name;
        ULONG id;
        LONG top;
    } rows[] = {
        {"threshold", IDC_COMPACTTHRESHOLD, 500},
        {"description width", IDC_DESCWIDTH, 100},
        {"clocks per column", IDC_PERCOLUMN, 12},
    };
    AddNumberedClocks(1);
    Run([&rows](HWND dlg) {
        for (const Row& r : rows) {
            const HWND spin = Item(dlg, r.id);
            WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(r.top + 50), MPVOID);
            LONG value = -7;
            WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
            EXPECT_EQ(value, r.top) << r.name << ": set above the top";
            WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(-5), MPVOID);
            WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
            EXPECT_EQ(value, 0) << r.name << ": set below 0";
        }
        Press(dlg, DID_CANCEL);
    });
}

// Drags the selected item of the clock list onto the item at place to.
void DragSelectedTo(HWND dlg, int to)
{
    auto* view = dynamic_cast<QListView*>(pmwin::widgetOf(Item(dlg, IDC_CLOCKLIST)));
    ASSERT_TRUE(view);
    const int from = view->currentIndex().row();
    auto centre = [view](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre(from));
    QTest::mouseMove(view->viewport(), centre(to));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre(to));
}

// The clocks are One, Two, Three, Four; each row selects one and moves it.
TEST_F(ProgramSettings, AReorderedListIsAppliedOnOk)
{
    struct Row {
        const char* name;
        SHORT selected;
        std::function<void(HWND)> move;
        std::vector<int> order;  // the old index of the clock at each place
    } rows[] = {
        {"the up arrow", 2, [](HWND dlg) { Press(dlg, IDC_MOVEUP); }, {0, 2, 1, 3}},
        {"the down arrow", 0, [](HWND dlg) { Press(dlg, IDC_MOVEDOWN); }, {1, 0, 2, 3}},
        {"the up arrow twice", 3, [](HWND dlg) { Press(dlg, IDC_MOVEUP); Press(dlg, IDC_MOVEUP); }, {0, 3, 1, 2}},
        {"Alt+Up in the list", 3,
         [](HWND dlg) {
             WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_CLOCKLIST));
             WinSimulateKey(Item(dlg, IDC_CLOCKLIST), KC_ALT, VK_UP, 0);
         },
         {0, 1, 3, 2}},
        {"Alt+Down in the list", 1,
         [](HWND dlg) {
             WinSetFocus(HWND_DESKTOP, Item(dlg, IDC_CLOCKLIST));
             WinSimulateKey(Item(dlg, IDC_CLOCKLIST), KC_ALT, VK_DOWN, 0);
         },
         {0, 2, 1, 3}},
        {"dragged down in the list", 0, [](HWND dlg) { DragSelectedTo(dlg, 2); }, {1, 2, 0, 3}},
        {"dragged to the top", 3, [](HWND dlg) { DragSelectedTo(dlg, 0); }, {3, 0, 1, 2}},
        {"up from the top goes nowhere", 0, [](HWND dlg) { Press(dlg, IDC_MOVEUP); }, {0, 1, 2, 3}},
        {"down from the bottom goes nowhere", 3, [](HWND dlg) { Press(dlg, IDC_MOVEDOWN); }, {0, 1, 2, 3}},
        {"the last clock to the top", 3,
         [](HWND dlg) {
             for (int i = 0; i < 3; ++i) Press(dlg, IDC_MOVEUP);
         },
         {3, 0, 1, 2}},
    };
    AddNumberedClocks(4);
    const std::vector<HWND> original = Panels();
    for (const Row& r : rows) {
        std::copy(original.begin(), original.end(), app.panels);
        SetClockLines(&app);
        Run([&r](HWND dlg) {
            Select(dlg, r.selected);
            r.move(dlg);
            PressOk(dlg);
        });
        std::vector<HWND> expected;
        for (int i : r.order) expected.push_back(original[size_t(i)]);
        EXPECT_EQ(Panels(), expected) << r.name;
        for (USHORT i = 0; i < app.count; ++i) {
            const ULONG lines = Record(app.panels[i]).flFlags & WTDF_LINES;
            EXPECT_EQ(lines, i ? WTDF_LINES & ~WTDF_LINEBOTTOM : WTDF_LINES)
                << r.name << ": the clock at place " << i << " has the lines of its place";
            EXPECT_EQ(WinQueryWindowUShort(app.panels[i], QWS_ID), PANEL_ID_BASE + r.order[i])
                << r.name << ": each panel keeps its window id";
        }
    }
}

TEST_F(ProgramSettings, TheListShowsTheMoveAtOnce)
{
    AddNumberedClocks(3);
    Run([](HWND dlg) {
        Select(dlg, 1);
        Press(dlg, IDC_MOVEUP);
        EXPECT_EQ(ListLines(dlg), (std::vector<std::string>{"Two (UTC0)", "One (UTC0)", "Three (UTC0)"}));
        const HWND list = Item(dlg, IDC_CLOCKLIST);
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)), 0)
            << "the moved clock stays selected";
        EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(0), 0)), 1) << "and keeps its handle";
        EXPECT_FALSE(WinIsWindowEnabled(Item(dlg, IDC_MOVEUP))) << "nothing above the top";
        EXPECT_TRUE(WinIsWindowEnabled(Item(dlg, IDC_MOVEDOWN)));
        Press(dlg, DID_CANCEL);
    });
}

TEST_F(ProgramSettings, TheArrowsBesideTheListShowTheirPicturesAndTips)
{
    struct Row {
        const char* name;
        ULONG id;
        const char* tip;
    } rows[] = {
        {"up", IDC_MOVEUP, "Move up"},
        {"down", IDC_MOVEDOWN, "Move down"},
    };
    AddNumberedClocks(2);
    Run([&rows](HWND dlg) {
        for (const Row& r : rows) {
            const HWND button = Item(dlg, r.id);
            EXPECT_TRUE(WinIsWindowVisible(button)) << r.name;
            auto* widget = qobject_cast<QPushButton*>(pmwin::widgetOf(button));
            ASSERT_TRUE(widget) << r.name;
            EXPECT_FALSE(widget->icon().isNull()) << r.name << ": the arrow of its pointer";
            EXPECT_EQ(widget->toolTip().toStdString(), r.tip) << r.name;
        }
        Press(dlg, DID_CANCEL);
    });
}

TEST_F(ProgramSettings, AnItemHandleOfTwelveOrMoreLeavesTheOrder)
{
    struct Row {
        const char* name;
        LONG handle;
    } rows[] = {
        {"handle 12", 12},
        {"handle 0x10000", 0x10000},
        // Below 12 but no clock of three, or a clock twice: the list does not
        // name every clock once, and the handle table would lose one.
        {"handle 11", 11},
        {"a handle that another item has", 1},
    };
    AddNumberedClocks(3);
    const std::vector<HWND> original = Panels();
    for (const Row& r : rows) {
        std::copy(original.begin(), original.end(), app.panels);
        app.perColumn = 0;
        Run([&r](HWND dlg) {
            Select(dlg, 1);
            Press(dlg, IDC_MOVEUP);  // Two, One, Three
            WinSendMsg(Item(dlg, IDC_CLOCKLIST), LM_SETITEMHANDLE, MPFROMSHORT(2), MPFROMLONG(r.handle));
            SetSpin(dlg, IDC_PERCOLUMN, 2);
            PressOk(dlg);
        });
        EXPECT_EQ(Panels(), original) << r.name;
        EXPECT_EQ(app.perColumn, 2) << r.name << ": the other settings are still read";
    }
}

TEST_F(ProgramSettings, TheListLinesShowDescriptionAndZone)
{
    AddClocks({{u"Paris, France", "CET-1CEST"},
               {u"Toronto", "EST5EDT,4,1,0,7200,10,-1,0,7200,3600"},
               {u"Tokyo", "JST-9"}});
    std::vector<std::string> lines;
    Run([&lines](HWND dlg) {
        lines = ListLines(dlg);
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"Paris, France (CET-1CEST)", "Toronto (EST5EDT...)", "Tokyo (JST-9)"}));
}

TEST_F(ProgramSettings, TheKeyboardStartsOnTheFirstControlAndEnterPressesOk)
{
    struct Row {
        const char* name;
        ULONG focus;  // where Enter is typed
        bool ends;    // with OK
    } rows[] = {
        {"Enter in the check box", IDC_SHOWTITLEBAR, true},
        {"Enter in a spin button", IDC_PERCOLUMN, true},
        {"Enter in the list", IDC_CLOCKLIST, false},
    };
    AddNumberedClocks(2);
    for (const Row& r : rows) {
        app.perColumn = 0;
        ULONG focusAtStart = 0;
        Run([&](HWND dlg) {
            focusAtStart = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
            SetSpin(dlg, IDC_PERCOLUMN, 3);
            WinSetFocus(HWND_DESKTOP, Item(dlg, r.focus));
            WinSimulateKey(NULLHANDLE, 0, VK_NEWLINE, '\r');
            if (!r.ends) WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPVOID);
        });
        EXPECT_EQ(focusAtStart, ULONG(IDC_SHOWTITLEBAR)) << r.name;
        EXPECT_EQ(app.perColumn, r.ends ? 3 : 0) << r.name;
    }
}

}  // namespace

namespace {

std::u16string Repeat(const char16_t* unit, size_t n)
{
    std::u16string s;
    for (size_t i = 0; i < n; ++i) s += unit;
    return s;
}

std::string RepeatBytes(const char* unit, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += unit;
    return s;
}

class ClockLine : public ::testing::Test {
protected:
    UconvObject uconv = nullptr;
    void SetUp() override { ASSERT_EQ(UniCreateUconvObject(u"IBM-1208", &uconv), ULS_SUCCESS); }
    void TearDown() override
    {
        if (uconv) UniFreeUconvObject(uconv);
    }
};

TEST_F(ClockLine, TheDescriptionStaysWholeAndOnlyTheRuleIsCut)
{
    const std::u16string longDesc = Repeat(u"d", WTD_DESC_MAX);
    struct Row {
        const char* name;
        std::u16string desc;
        const char* tz;
        bool withConversion;
        std::string line;
    } rows[] = {
        {"a plain rule", u"Tokyo", "JST-9", true, "Tokyo (JST-9)"},
        {"a comma in the description", u"Paris, France", "CET-1CEST", true, "Paris, France (CET-1CEST)"},
        {"a rule with dates", u"Toronto", "EST5EDT,4,1,0,7200,10,-1,0,7200,3600", true, "Toronto (EST5EDT...)"},
        {"commas in both", u"Halifax, NS", "AST4ADT,3,2,0,7200,11,1,0,7200,3600", true, "Halifax, NS (AST4ADT...)"},
        {"an IANA name", u"Berlin", "Europe/Berlin", true, "Berlin (Europe/Berlin)"},
        {"a record the panel did not fill", u"", "", true, " ()"},
        {"no conversion object", u"Tokyo", "JST-9", false, " (JST-9)"},
        {"127 characters fill the line", longDesc, "JST-9", true, RepeatBytes("d", WTD_DESC_MAX)},
        {"125 characters leave room for the opening", longDesc.substr(0, 125), "JST-9", true,
         RepeatBytes("d", 125) + " ("},
        {"64 Cyrillic characters, two bytes each", Repeat(u"\u0416", 64), "MSK-3", true,
         RepeatBytes("\xD0\x96", 64) + " (MSK-3)"},
        {"127 Japanese characters, three bytes each", Repeat(u"\u6642", WTD_DESC_MAX), "JST-9", true,
         RepeatBytes("\xE6\x99\x82", WTD_DESC_MAX)},
        {"121 Japanese characters and the rule cut at the line's end", Repeat(u"\u6642", 121), "JST-9", true,
         RepeatBytes("\xE6\x99\x82", 121) + " (JST-"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA rec{};
        std::copy(r.desc.begin(), r.desc.end(), reinterpret_cast<char16_t*>(rec.uniDesc));
        std::snprintf(rec.szTZ, sizeof rec.szTZ, "%s", r.tz);
        char line[CB_CLOCKLINE];
        FormatClockLine(&rec, r.withConversion ? uconv : nullptr, line, sizeof line);
        EXPECT_EQ(std::string(line), r.line) << r.name;
    }
}

}  // namespace
