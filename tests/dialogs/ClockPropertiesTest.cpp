// The clock properties notebook: what it reads from a panel, what it sends
// back on OK, and that Cancel and Escape send nothing.
#include "ClockPropsFixture.h"

namespace {

using namespace propstest;

class ClockProperties : public ClockPropsFixture {};

void ExpectSameRecord(const WTDPANELDATA& a, const WTDPANELDATA& b, const char* name)
{
    EXPECT_EQ(a.flFlags, b.flFlags) << name;
    EXPECT_STREQ(a.szTZ, b.szTZ) << name;
    EXPECT_STREQ(a.szLocale, b.szLocale) << name;
    EXPECT_EQ(0, std::memcmp(&a.coords, &b.coords, sizeof a.coords)) << name;
    EXPECT_EQ(Text(a.uniDesc), Text(b.uniDesc)) << name;
    EXPECT_EQ(Text(a.uniTimeFormat), Text(b.uniTimeFormat)) << name;
    EXPECT_EQ(Text(a.uniDateFormat), Text(b.uniDateFormat)) << name;
}

WTDPANELDATA WithCoords(WTDPANELDATA d, COORDPART lat, COORDPART lon)
{
    d.flFlags |= WTDF_COORDS;
    d.coords = {lat.sDegrees, lat.bMinutes, lat.bNegativeZero, lon.sDegrees, lon.bMinutes, lon.bNegativeZero};
    return d;
}

WTDPANELDATA WithCustomTime(WTDPANELDATA d, std::u16string_view format)
{
    d.flFlags = (d.flFlags & ~WTDF_TIME_SYSTEM) | WTDF_TIME_CUSTOM;
    SetText(d.uniTimeFormat, format);
    return d;
}

WTDPANELDATA WithLocale(WTDPANELDATA d, PCSZ locale)
{
    std::strcpy(d.szLocale, locale);
    return d;
}

TEST_F(ClockProperties, OkWithNothingChangedKeepsTheClock)
{
    const std::u16string cyrillic(64, u'Ж'), japanese(43, u'東'), longest(127, u'x');
    struct Row {
        const char* name;
        WTDPANELDATA record;
    } rows[] = {
        {"system styles", Record("JST-9", u"Tokyo")},
        {"London, 0°7′ west of Greenwich", WithCoords(Record("GMT0BST", u"London"), MakeCoordPart(false, 51, 30),
                                                       MakeCoordPart(true, 0, 7))},
        {"Sydney, south and east", WithCoords(Record("Australia/Sydney", u"Sydney"), MakeCoordPart(true, 33, 52),
                                              MakeCoordPart(false, 151, 12))},
        {"a custom time format", WithCustomTime(Record("EST5EDT", u"New York"), u"%H.%M")},
        {"a locale of the list", WithLocale(Record("CET-1CEST", u"Berlin"), "de_DE.utf8")},
        {"a locale spelled with UTF-8", WithLocale(Record("EST5EDT", u"Boston"), "en_US.UTF-8")},
        {"a locale named without its code set", WithLocale(Record("CET-1CEST", u"Köln"), "de_DE")},
        {"a description of 64 Cyrillic characters", Record("MSK-3", cyrillic)},
        {"a description of 43 Japanese characters", Record("JST-9", japanese)},
        {"a description of 127 characters", Record("UTC0", longest)},
        {"a zone rule of 63 characters", Record(std::string(63, 'A').c_str(), u"Long")},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(r.record);
        const WTDPANELDATA before = Query(panel);
        user = [](HWND dlg) { PressButton(dlg, DID_OK); };
        EXPECT_EQ(EditClockProperties(client, app.count - 1), 1u) << r.name;
        ExpectSameRecord(Query(panel), before, r.name);
    }
}

// OK on a zone rule that is not understood asks first: Yes keeps the rule,
// No goes back to the rule field with the notebook open. Rules that are
// understood, and the empty one (UTC), are not asked about.
class UnknownZone : public ClockPropsFixture {
protected:
    static inline std::vector<std::string> asked;
    static inline std::vector<ULONG> answers;  // given in turn; then No

    void SetUp() override
    {
        ClockPropsFixture::SetUp();
        asked.clear();
        answers.clear();
        WinSetMessageBoxHook([](const MSGBOXINFO* p) -> ULONG {
            asked.push_back(p->pszText);
            EXPECT_EQ(p->flStyle & 0xF, ULONG(MB_YESNO)) << "the buttons";
            if (asked.size() > answers.size()) return MBID_NO;
            return answers[asked.size() - 1];
        });
    }

    void TearDown() override
    {
        WinSetMessageBoxHook(nullptr);
        ClockPropsFixture::TearDown();
    }

    // The notebook's own OK, and what it leads to before the user goes on.
    void PressOk(HWND dlg)
    {
        PressButton(dlg, DID_OK);
        Drain();
    }

    static ULONG TopPage(HWND dlg)
    {
        return LONGFROMMR(WinSendMsg(Book(dlg), BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_TOP, 0)));
    }
};

TEST_F(UnknownZone, OkAsksAndYesKeepsTheRule)
{
    struct Row {
        const char* name;
        const char* rule;
        size_t asked;
    } rows[] = {
        {"a misspelt zone", "Europe/Berln", 1},
        {"a zone of the tz database", "Europe/Berlin", 0},
        {"an OS/2 rule", "CET-1CEST", 0},
        {"the empty rule is UTC", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        asked.clear();
        answers = {MBID_YES};
        const HWND panel = AddPanel(Record("UTC0", u"Berlin"));
        user = [&](HWND dlg) {
            Type(dlg, IDC_ZONERULE, r.rule);
            PressOk(dlg);
        };
        EXPECT_EQ(EditClockProperties(client, app.count - 1), 1u);
        EXPECT_STREQ(Query(panel).szTZ, r.rule);
        ASSERT_EQ(asked.size(), r.asked);
        if (r.asked) {
            EXPECT_NE(asked[0].find("\"Europe/Berln\""), std::string::npos) << asked[0];
        }
    }
}

TEST_F(UnknownZone, NoReturnsToTheRuleFieldFromEitherPage)
{
    for (bool fFromAppearance : {false, true}) {
        SCOPED_TRACE(fFromAppearance ? "OK on the appearance page" : "OK on the setup page");
        asked.clear();
        answers = {MBID_NO};
        const HWND panel = AddPanel(Record("UTC0", u"Berlin"));
        ULONG focus = 0, top = 0, setupPage = 0;
        bool fStillOpen = false;
        user = [&](HWND dlg) {
            setupPage = TopPage(dlg);
            Type(dlg, IDC_ZONERULE, "Europe/Berln");
            if (fFromAppearance) {
                const ULONG last = LONGFROMMR(WinSendMsg(Book(dlg), BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_LAST, 0)));
                WinSendMsg(Book(dlg), BKM_TURNTOPAGE, MPFROMLONG(last), MPVOID);
            }
            PressOk(dlg);
            focus = FocusId();
            top = TopPage(dlg);
            fStillOpen = WinIsWindowVisible(dlg);
            Type(dlg, IDC_ZONERULE, "Europe/Berlin");
            PressOk(dlg);
        };
        EXPECT_EQ(EditClockProperties(client, app.count - 1), 1u);
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_TRUE(fStillOpen);
        EXPECT_EQ(focus, ULONG(IDC_ZONERULE));
        EXPECT_EQ(top, setupPage);
        EXPECT_STREQ(Query(panel).szTZ, "Europe/Berlin");
    }
}

TEST_F(ClockProperties, CancelAndEscapeChangeNothing)
{
    struct Row {
        const char* name;
        void (*end)(HWND dlg);
    } rows[] = {
        {"the Cancel button", [](HWND dlg) { PressButton(dlg, DID_CANCEL); }},
        {"Escape in the description", [](HWND dlg) { WinSimulateKey(Item(dlg, IDC_DESCRIPTION), 0, VK_ESC, 0x1B); }},
        {"Escape in a style list", [](HWND dlg) { WinSimulateKey(Item(dlg, IDC_TIMESTYLE), 0, VK_ESC, 0x1B); }},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(WithCoords(Record("JST-9", u"Tokyo"), MakeCoordPart(false, 35, 41),
                                               MakeCoordPart(false, 139, 41)));
        const WTDPANELDATA before = Query(panel);
        user = [&r](HWND dlg) {
            Type(dlg, IDC_DESCRIPTION, "Changed");
            Type(dlg, IDC_ZONERULE, "EST5EDT");
            ChooseItem(dlg, IDC_TIMESTYLE, 3);
            Type(dlg, IDC_TIMEFORMAT, "%H");
            Check(dlg, IDC_USECOORDS, FALSE);
            r.end(dlg);
        };
        EXPECT_EQ(EditClockProperties(client, app.count - 1), 0u) << r.name;
        ExpectSameRecord(Query(panel), before, r.name);
    }
}

TEST_F(ClockProperties, OkSetsTheLookAgainAndKeepsTheFont)
{
    const HWND panel = AddPanel(Record("UTC0", u"Styled"));
    static const char font[] = "14.DejaVu Sans";
    WinSetPresParam(panel, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    ULONG fg = 0x00123456, border = 0x00ABCDEF;
    WinSetPresParam(panel, PP_FOREGROUNDCOLOR, sizeof fg, &fg);
    WinSetPresParam(client, PP_BORDERCOLOR, sizeof border, &border);
    user = [](HWND dlg) { PressButton(dlg, DID_OK); };
    EditClockProperties(client, 0);
    EXPECT_EQ(OwnFont(panel), "14.DejaVu Sans") << "an unchanged face keeps its size";
    EXPECT_EQ(OwnColour(panel, PP_FOREGROUNDCOLOR), fg);
    EXPECT_EQ(OwnColour(panel, PP_BORDERCOLOR), border) << "an inherited colour becomes the panel's own";
    EXPECT_EQ(OwnColour(panel, PP_SEPARATORCOLOR), ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0)))
        << "an unset separator comes back as the system colour its well showed";
}

TEST_F(ClockProperties, TheTitleNamesTheClockCountedFromOne)
{
    for (int i = 0; i < 3; ++i) AddPanel(Record("UTC0", u"Clock"));
    EditClockProperties(client, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, "Clock 3 - Properties");
}

TEST_F(ClockProperties, OkSendsWhatThePageHolds)
{
    const HWND panel = AddPanel(Record("UTC0", u"Somewhere", WTDF_DEFAULT | WTDF_LINES | WTDF_COMPACT));
    user = [](HWND dlg) {
        Type(dlg, IDC_DESCRIPTION, "Tokyo");
        Type(dlg, IDC_ZONERULE, "Asia/Tokyo");
        ChooseItem(dlg, IDC_TIMESTYLE, 3);
        Type(dlg, IDC_TIMEFORMAT, "%H:%M");
        ChooseItem(dlg, IDC_DATESTYLE, 2);
        PressButton(dlg, DID_OK);
    };
    EXPECT_EQ(EditClockProperties(client, 0), 1u);
    const WTDPANELDATA after = Query(panel);
    EXPECT_EQ(Text(after.uniDesc), u"Tokyo");
    EXPECT_STREQ(after.szTZ, "Asia/Tokyo");
    EXPECT_EQ(after.flFlags, ULONG(WTDF_TIME_CUSTOM | WTDF_DATE_ALT | WTDF_LINES | WTDF_COMPACT));
    EXPECT_EQ(Text(after.uniTimeFormat), u"%H:%M");
}

// Unticking "Coordinates" stops the sun and moon but keeps the place: the
// page still shows it, and ticking the box again brings it back.
TEST_F(ClockProperties, UntickedCoordinatesAreKeptForTheNextTick)
{
    constexpr ULONG kJuly1Noon = 1719835200;
    const WTDPANELDATA london =
        WithCoords(Record("GMT0BST", u"London"), MakeCoordPart(false, 51, 30), MakeCoordPart(true, 0, 7));
    const HWND panel = AddPanel(london);
    std::string shown;
    BOOL fEnabled = TRUE;
    user = [&](HWND dlg) {
        Check(dlg, IDC_USECOORDS, FALSE);
        PressButton(dlg, DID_OK);
    };
    ASSERT_EQ(EditClockProperties(client, 0), 1u);
    WinSendMsg(panel, WTDM_TICK, MPFROMLONG(kJuly1Noon), MPVOID);
    WTDPANELDATA after = Query(panel);
    EXPECT_FALSE(after.flFlags & WTDF_COORDS);
    EXPECT_EQ(0, std::memcmp(&after.coords, &london.coords, sizeof after.coords));
    PANELTEXTS texts{};
    ASSERT_TRUE(QueryPanelTexts(panel, &texts));
    EXPECT_FALSE(texts.fCoords) << "no sun or moon without the flag";
    EXPECT_FALSE(texts.puniSunrise && texts.puniSunrise[0]) << "no sunrise without the flag";

    user = [&](HWND dlg) {
        shown = FieldText(dlg, IDC_COORDTEXT);
        fEnabled = WinIsWindowEnabled(Item(dlg, IDC_COORDTEXT));
        Check(dlg, IDC_USECOORDS, TRUE);
        PressButton(dlg, DID_OK);
    };
    ASSERT_EQ(EditClockProperties(client, 0), 1u);
    EXPECT_EQ(shown, "+5130-00007");
    EXPECT_FALSE(fEnabled);
    WinSendMsg(panel, WTDM_TICK, MPFROMLONG(kJuly1Noon + 1), MPVOID);
    after = Query(panel);
    EXPECT_TRUE(after.flFlags & WTDF_COORDS);
    EXPECT_EQ(0, std::memcmp(&after.coords, &london.coords, sizeof after.coords));
    ASSERT_TRUE(QueryPanelTexts(panel, &texts));
    EXPECT_TRUE(texts.fCoords);
    EXPECT_TRUE(texts.fDay) << "noon in London";
}

TEST_F(ClockProperties, AnEmptyCustomFormatStoresTheLocalesOwn)
{
    struct Row {
        const char* name;
        SHORT timeStyle, dateStyle;
        std::u16string time, date;
    } rows[] = {
        {"time", 3, 1, u"%X", u""},
        {"date", 1, 3, u"", u"%x"},
        {"both", 3, 3, u"%X", u"%x"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = WithCustomTime(Record("UTC0", u"Paris"), u"%H");
        d.flFlags |= WTDF_DATE_CUSTOM;
        SetText(d.uniDateFormat, u"%Y");
        const HWND panel = AddPanel(d);
        user = [&r](HWND dlg) {
            ChooseItem(dlg, IDC_TIMESTYLE, r.timeStyle);
            ChooseItem(dlg, IDC_DATESTYLE, r.dateStyle);
            Type(dlg, IDC_TIMEFORMAT, "");
            Type(dlg, IDC_DATEFORMAT, "");
            PressButton(dlg, DID_OK);
        };
        EditClockProperties(client, app.count - 1);
        const WTDPANELDATA after = Query(panel);
        EXPECT_EQ(Text(after.uniDesc), u"Paris") << r.name;
        if (r.timeStyle == 3) {
            EXPECT_EQ(Text(after.uniTimeFormat), r.time) << r.name;
        }
        if (r.dateStyle == 3) {
            EXPECT_EQ(Text(after.uniDateFormat), r.date) << r.name;
        }
    }
}

// The whole round of Tab is in TabOrderTest.
TEST_F(ClockProperties, TheKeyboardStartsInTheDescription)
{
    AddPanel(Record("UTC0", u"Somewhere"));
    EditClockProperties(client, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].focusId, ULONG(IDC_DESCRIPTION));
}

TEST_F(ClockProperties, EnterPressesOkAndEscapeCancel)
{
    struct Row {
        const char* name;
        ULONG id;
        USHORT vk, ch;
        ULONG result;
    } rows[] = {
        {"Enter in the description", IDC_DESCRIPTION, VK_NEWLINE, '\r', 1},
        {"Enter in the zone rule", IDC_ZONERULE, VK_NEWLINE, '\r', 1},
        {"Enter on the coordinates box", IDC_USECOORDS, VK_NEWLINE, '\r', 1},
        {"Enter on a closed style list", IDC_DATESTYLE, VK_NEWLINE, '\r', 1},
        {"Escape in the zone rule", IDC_ZONERULE, VK_ESC, 0x1B, 0},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(Record("UTC0", u"Somewhere"));
        user = [&r](HWND dlg) {
            Type(dlg, IDC_DESCRIPTION, "Typed");
            WinSetFocus(HWND_DESKTOP, Item(dlg, r.id));
            WinSimulateKey(NULLHANDLE, 0, r.vk, r.ch);
        };
        EXPECT_EQ(EditClockProperties(client, app.count - 1), r.result) << r.name;
        EXPECT_EQ(Text(Query(panel).uniDesc), r.result ? u"Typed" : u"Somewhere") << r.name;
    }
}

TEST_F(ClockProperties, TheStatusLineSaysWhatTheZoneRuleMeansNow)
{
    struct Row {
        const char* name;
        const char* rule;
        const char* ending;  // of "Now hh:mm …"
    } rows[] = {
        {"an OS/2 rule", "JST-9", " JST, UTC+09:00"},
        {"a zone name", "Asia/Tokyo", " JST, UTC+09:00"},
        {"west of Greenwich", "AAA5:30", " AAA, UTC-05:30"},
        {"no rule at all", "", " UTC, UTC+00:00"},
        {"a name the zone data lacks", "Nowhere/Land", nullptr},
        {"a malformed offset", "EST25", nullptr},
    };
    for (const Row& r : rows) {
        const HWND panel = AddPanel(Record("UTC0", u"Somewhere"));
        std::string shown;
        user = [&](HWND dlg) {
            Type(dlg, IDC_ZONERULE, r.rule);
            shown = StatusLine(dlg);
            PressButton(dlg, DID_OK);
        };
        EditClockProperties(client, app.count - 1);
        if (r.ending) {
            EXPECT_EQ(shown.rfind("Now ", 0), 0u) << r.name << ": " << shown;
            EXPECT_EQ(shown.substr(shown.size() - std::strlen(r.ending)), r.ending) << r.name << ": " << shown;
        } else {
            EXPECT_EQ(shown, "Not understood: this clock would show UTC") << r.name;
        }
        EXPECT_STREQ(Query(panel).szTZ, r.rule) << r.name << ": stored as typed";
    }
}

TEST_F(ClockProperties, TheStatusLineSpeaksOfTheClocksRuleFromTheStart)
{
    AddPanel(Record("Nowhere/Land", u"Somewhere"));
    std::string shown;
    user = [&](HWND dlg) {
        shown = StatusLine(dlg);
        PressButton(dlg, DID_CANCEL);
    };
    EditClockProperties(client, 0);
    EXPECT_EQ(shown, "Not understood: this clock would show UTC");
}

}  // namespace
