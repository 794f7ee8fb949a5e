// The time zone dialog as the clock setup page's "..." opens it: a small
// database in the current directory, a stand-in user picking countries and
// zones, and what the page holds afterwards.
#include <unistd.h>

#include <QGuiApplication>
#include <QStyleHints>

#include <climits>
#include <fstream>

#include "AccessibleReading.h"
#include "ClockPropsFixture.h"
#include "CoordinatesFixture.h"
#include "dialogs/Coordinates.h"
#include "dialogs/PlaceChoices.h"
#include "dialogs/ZoneDialog.h"
#include "platform/prf/pmshl.h"
#include "tests/support/ScratchDir.h"

namespace {

using namespace propstest;

struct ZoneRow {
    PCSZ country, countryName, zone, rule, coords;
};
// Listed out of order, so that the lists' sorting shows.
const ZoneRow kZones[] = {
    {"JP", "Japan", "Asia/Tokyo", "JST-9", "+353916+1394441"},
    {"GB", "United Kingdom", "Europe/London", "GMT0BST", "+513030-0000731"},
    {"GH", "Ghana", "Africa/Accra", "GMT0", "+0533-00013"},
    {"CA", "Canada", "America/Vancouver", "PST8PDT", "+4916-12307"},
    {"CA", "Canada", "America/Toronto", "EST5EDT", "+4339-07923"},
    {"DE", "Germany", "Europe/Berlin", "CET-1CEST", "+5230+01322"},
    {"GE", "Georgia", "Asia/Tbilisi", "GET-4", "+4143+04449"},
    {"RO", "Romania", "Europe/Bucharest", "EET-2EEST", "+4426+02606"},
    // New York first, as zone.tab lists it: the principal zone.
    {"US", "United States", "America/New_York", "EST5EDT", "+404251-0740023"},
    {"US", "United States", "America/Chicago", "CST6CDT", "+415100-0873900"},
    {"US", "United States", "America/Los_Angeles", "PST8PDT", "+340308-1181434"},
    {"AR", "Argentina", "America/Argentina/Buenos_Aires", "ART3", "-3436-05827"},
};

class ZoneDialog : public ClockPropsFixture {
protected:
    ScratchDir dir;
    char savedCwd[PATH_MAX] = "";
    ClockPropsCopy copy{};
    HWND pageWnd = NULLHANDLE;
    static inline std::vector<std::string> boxes;  // texts of the message boxes shown

    void SetUp() override
    {
        ClockPropsFixture::SetUp();
        ASSERT_TRUE(getcwd(savedCwd, sizeof savedCwd));
        ASSERT_EQ(chdir(dir.File("").c_str()), 0);
        boxes.clear();
        WinSetMessageBoxHook([](const MSGBOXINFO* p) -> ULONG {
            boxes.push_back(p->pszText);
            return MBID_OK;
        });
    }

    void TearDown() override
    {
        ClosePage();
        WinSetMessageBoxHook(nullptr);
        EXPECT_EQ(chdir(savedCwd), 0);
        ClockPropsFixture::TearDown();
    }

    void WriteDatabase()
    {
        HINI hini = PrfOpenProfile(hab, "ZONEINFO.EN");
        ASSERT_TRUE(hini);
        for (const ZoneRow& z : kZones) {
            PrfWriteProfileString(hini, z.country, ".EN", z.countryName);
            PrfWriteProfileString(hini, z.country, z.zone, "");
            PrfWriteProfileString(hini, z.zone, "TZ", z.rule);
            PrfWriteProfileString(hini, z.zone, "Coordinates", z.coords);
        }
        ASSERT_TRUE(PrfCloseProfile(hini));
    }

    // The setup page of a clock with this description, rule and place.
    HWND OpenPage(std::u16string_view desc, PCSZ pszTZ, const WTDCOORDS& coords, ULONG flExtra = 0)
    {
        std::memset(&copy, 0, sizeof copy);
        copy.hab = hab;
        copy.record = Record(pszTZ, desc, WTDF_DEFAULT | flExtra);
        copy.record.coords = coords;
        EXPECT_EQ(UniCreateUconvObject(u"@map=display,path=no", &copy.uconv), ULS_SUCCESS);
        pageWnd = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ClockSetupPageProc, NULLHANDLE, IDD_CLOCKSETUP, &copy);
        EXPECT_TRUE(pageWnd);
        return pageWnd;
    }

    void ClosePage()
    {
        if (pageWnd) WinDestroyWindow(pageWnd);
        pageWnd = NULLHANDLE;
        if (copy.uconv) UniFreeUconvObject(copy.uconv);
        copy.uconv = nullptr;
    }

    // "..." on the page; the user acts on the time zone dialog.
    void PressChooseZone(std::function<void(HWND)> actions)
    {
        user = std::move(actions);
        WinSendMsg(Item(pageWnd, IDC_CHOOSEZONE), BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
        user = nullptr;
    }

    static void Press(HWND dlg, ULONG id) { WinSendMsg(Item(dlg, id), BM_CLICK, MPFROMSHORT(FALSE), MPVOID); }

    static std::string SelectedText(HWND dlg, ULONG id)
    {
        const SHORT s = Selected(dlg, id);
        if (s < 0) return "";
        CHAR sz[128];
        WinSendMsg(Item(dlg, id), LM_QUERYITEMTEXT, MPFROM2SHORT(s, sizeof sz), MPFROMP(sz));
        return sz;
    }

    static std::vector<std::string> Items(HWND dlg, ULONG id)
    {
        std::vector<std::string> v;
        const SHORT n = SHORT1FROMMR(WinSendMsg(Item(dlg, id), LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (SHORT i = 0; i < n; ++i) {
            CHAR sz[128];
            WinSendMsg(Item(dlg, id), LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof sz), MPFROMP(sz));
            v.push_back(sz);
        }
        return v;
    }

    static void ChooseText(HWND dlg, ULONG id, const std::string& text)
    {
        const SHORT s = SHORT1FROMMR(WinSendMsg(Item(dlg, id), LM_SEARCHSTRING,
                                                MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP(text.c_str())));
        ASSERT_GE(s, 0) << text;
        ChooseItem(dlg, id, s);
    }

    // The four spin fields as they read: "51 30 -0 7".
    static std::string Spins(HWND dlg)
    {
        std::string s;
        for (ULONG id : {IDC_LATDEGREES, IDC_LATMINUTES, IDC_LONGDEGREES, IDC_LONGMINUTES})
            s += (s.empty() ? "" : " ") + FieldText(dlg, id);
        return s;
    }

    std::string PageCoordText() { return FieldText(pageWnd, IDC_COORDTEXT); }

    // What "..." opens the dialog on, then cancelled.
    struct Opened {
        std::string country, zone, rule, spins;
    };
    Opened OpenedOn()
    {
        Opened o;
        PressChooseZone([&](HWND dlg) {
            o = {SelectedText(dlg, IDC_COUNTRYLIST), SelectedText(dlg, IDC_ZONELIST), FieldText(dlg, IDC_ZONETZ),
                 Spins(dlg)};
            Press(dlg, DID_CANCEL);
        });
        return o;
    }
};

TEST_F(ZoneDialog, CountriesAndZonesAreListedSortedByName)
{
    WriteDatabase();
    OpenPage(u"Canada", "UTC0", Place(0, 0, 0, 0));
    std::vector<std::string> countries, zones;
    PressChooseZone([&](HWND dlg) {
        countries = Items(dlg, IDC_COUNTRYLIST);
        zones = Items(dlg, IDC_ZONELIST);
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(countries, (std::vector<std::string>{"Argentina", "Canada", "Georgia", "Germany", "Ghana", "Japan",
                                                   "Romania", "United Kingdom", "United States"}));
    EXPECT_EQ(zones, (std::vector<std::string>{"America/Toronto", "America/Vancouver"}));
    EXPECT_TRUE(boxes.empty());
}

// The description picks the country by its beginning, case and all; the
// clock's own rule and place are shown over the first zone's.
TEST_F(ZoneDialog, DescriptionPreselectsACountryButTheClocksOwnValuesShow)
{
    struct Row {
        const char* name;
        std::u16string_view desc;
        const char* country;  // "" for none
        const char* zone;
    } rows[] = {
        {"WholeName", u"Canada", "Canada", "America/Vancouver"},
        {"Beginning", u"Jap", "Japan", "Asia/Tokyo"},
        {"NameWithMore", u"Germany, Berlin", "", ""},
        {"OtherCase", u"japan", "", ""},
        {"LocalClock", u"(Local Time)", "", ""},
    };
    WriteDatabase();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OpenPage(r.desc, "XYZ3", Place(-12, 5, 100, 59));
        const Opened o = OpenedOn();
        EXPECT_EQ(o.country, r.country);
        EXPECT_EQ(o.zone, r.zone);
        EXPECT_EQ(o.rule, "XYZ3");
        EXPECT_EQ(o.spins, "-12 5 100 59");
        ClosePage();
    }
}

// A clock whose rule is a zone of the database opens on that zone and its
// country, whatever its description says, with its own place when it has
// one and the zone's otherwise; any other rule keeps the description's
// preselection.
TEST_F(ZoneDialog, AClockOfAListedZoneOpensOnItsCountryAndZone)
{
    struct Row {
        const char* name;
        std::u16string_view desc;
        const char* rule;
        WTDCOORDS coords;
        const char* country;  // "" for none
        const char* zone;
        const char* spins;
    } rows[] = {
        {"Zone", u"(Local Time)", "Asia/Tokyo", Place(0, 0, 0, 0), "Japan", "Asia/Tokyo", "35 39 139 44"},
        {"ZoneWithColon", u"Clock", ":Asia/Tokyo", Place(0, 0, 0, 0), "Japan", "Asia/Tokyo", "35 39 139 44"},
        {"OwnPlaceWins", u"Clock", "Asia/Tokyo", Place(-12, 5, 100, 59), "Japan", "Asia/Tokyo", "-12 5 100 59"},
        {"NotThePrincipalZone", u"Canada", "America/Chicago", Place(0, 0, 0, 0), "United States", "America/Chicago",
         "41 51 -87 39"},
        {"PosixRuleKeepsTheDescriptions", u"Canada", "JST-9", Place(1, 2, 3, 4), "Canada", "America/Vancouver",
         "1 2 3 4"},
        {"UnknownZone", u"Jap", "Mars/Olympus_Mons", Place(0, 0, 0, 0), "Japan", "Asia/Tokyo", "0 0 0 0"},
        {"CountryDataIsNoZone", u"Clock", ".EN", Place(0, 0, 0, 0), "", "", "0 0 0 0"},
    };
    WriteDatabase();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OpenPage(r.desc, r.rule, r.coords);
        const Opened o = OpenedOn();
        EXPECT_EQ(o.country, r.country);
        EXPECT_EQ(o.zone, r.zone);
        EXPECT_EQ(o.rule, r.rule);
        EXPECT_EQ(o.spins, r.spins);
        ClosePage();
    }
}

// A country opens on its principal zone, the first the database lists for
// it, not the first by name.
TEST_F(ZoneDialog, ChoosingACountrySelectsItsPrincipalZone)
{
    struct Row {
        const char* country;
        const char* zone;
        const char* rule;
    } rows[] = {
        {"United States", "America/New_York", "EST5EDT"},
        {"Canada", "America/Vancouver", "PST8PDT"},
    };
    WriteDatabase();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.country);
        OpenPage(u"Clock", "UTC0", Place(0, 0, 0, 0));
        std::string zone, rule;
        PressChooseZone([&](HWND dlg) {
            ChooseText(dlg, IDC_COUNTRYLIST, r.country);
            zone = SelectedText(dlg, IDC_ZONELIST);
            rule = FieldText(dlg, IDC_ZONETZ);
            Press(dlg, DID_OK);
        });
        EXPECT_EQ(zone, r.zone);
        EXPECT_EQ(rule, r.rule);
        EXPECT_EQ(FieldText(pageWnd, IDC_ZONERULE), r.rule);
        ClosePage();
    }
}

// A zone the user chooses names a clock that has no name of its own, so
// that two clocks are not both "(Local Time)"; a name the user gave stays.
TEST_F(ZoneDialog, AChosenZoneNamesAClockWithADefaultDescription)
{
    struct Row {
        const char* name;
        std::u16string_view desc;
        const char* rule;     // the clock's
        const char* country;  // chosen, then its zone; nullptr: none
        const char* zone;
        const char* typed;  // then typed as the rule, nullptr: none
        ULONG button;
        const char* result;  // the page's description afterwards
    } rows[] = {
        {"LocalTime", u"(Local Time)", "UTC0", "United States", "America/Los_Angeles", nullptr, DID_OK, "Los Angeles"},
        {"Utc", u"(Coordinated Universal Time)", "UTC0", "United States", "America/Los_Angeles", nullptr, DID_OK,
         "Los Angeles"},
        {"Empty", u"", "UTC0", "United States", "America/Los_Angeles", nullptr, DID_OK, "Los Angeles"},
        {"NestedZoneName", u"(Local Time)", "UTC0", "Argentina", "America/Argentina/Buenos_Aires", nullptr, DID_OK,
         "Buenos Aires"},
        {"UsersOwnName", u"My office", "UTC0", "United States", "America/Los_Angeles", nullptr, DID_OK, "My office"},
        {"Cancel", u"(Local Time)", "UTC0", "United States", "America/Los_Angeles", nullptr, DID_CANCEL,
         "(Local Time)"},
        {"ARuleTypedAfterwards", u"(Local Time)", "UTC0", "United States", "America/Los_Angeles", "XYZ3", DID_OK,
         "(Local Time)"},
        {"OpenedOnTheClocksZoneOnly", u"(Local Time)", "America/Chicago", nullptr, nullptr, nullptr, DID_OK,
         "(Local Time)"},
    };
    WriteDatabase();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OpenPage(r.desc, r.rule, Place(0, 0, 0, 0));
        PressChooseZone([&](HWND dlg) {
            if (r.country) {
                ChooseText(dlg, IDC_COUNTRYLIST, r.country);
                ChooseText(dlg, IDC_ZONELIST, r.zone);
            }
            if (r.typed) Type(dlg, IDC_ZONETZ, r.typed);
            Press(dlg, r.button);
        });
        EXPECT_EQ(FieldText(pageWnd, IDC_DESCRIPTION), r.result);
        ClosePage();
    }
}

// "Find a place:" offers places by the name typed; the one taken selects
// its country and zone (its zone as the rule where the list lacks it) and
// its own coordinates, and names a clock that had no name of its own.
TEST_F(ZoneDialog, APlaceTakenSelectsItsCountryZoneAndCoordinates)
{
    struct Row {
        const char* name;
        std::u16string_view desc;
        const char* typed;
        const char* line;  // how the first line the field offers begins
        const char* country;
        const char* rule;
        const char* spins;
        const char* shown;   // the page's coordinates after OK
        const char* result;  // and its description
    } rows[] = {
        {"ZoneListed", u"(Local Time)", "Seattle", "Seattle, Washington, ", "United States", "PST8PDT",
         "47 36 -122 20", "+4736-12220", "Seattle"},
        {"ZoneNotListed", u"My office", "Boise", "Boise, Idaho, ", "United States", "America/Boise", "43 37 -116 12",
         "+4337-11612", "My office"},
        {"CountryNotListed", u"(Local Time)", "Reykjav", "Reykjavik, ", "", "Atlantic/Reykjavik", "64 8 -21 54",
         "+6408-02154", "Reykjavik"},
    };
    WriteDatabase();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OpenPage(r.desc, "UTC0", Place(0, 0, 0, 0));
        std::string line, country, rule, spins;
        PressChooseZone([&](HWND dlg) {
            const HWND field = Item(dlg, IDC_FINDPLACE);
            WinSetFocus(HWND_DESKTOP, field);
            Type(dlg, IDC_FINDPLACE, r.typed);
            CHAR sz[CCH_PLACELINE] = "";
            WinSendMsg(field, EM_QUERYCHOICETEXT, MPFROM2SHORT(0, sizeof sz), MPFROMP(sz));
            line = sz;
            WinSimulateKey(NULLHANDLE, 0, VK_DOWN, 0);
            WinSimulateKey(NULLHANDLE, 0, VK_NEWLINE, '\r');
            country = SelectedText(dlg, IDC_COUNTRYLIST);
            rule = FieldText(dlg, IDC_ZONETZ);
            spins = Spins(dlg);
            Press(dlg, DID_OK);
        });
        EXPECT_EQ(line.rfind(r.line, 0), 0u) << line;
        EXPECT_EQ(country, r.country);
        EXPECT_EQ(rule, r.rule);
        EXPECT_EQ(spins, r.spins);
        EXPECT_EQ(FieldText(pageWnd, IDC_ZONERULE), r.rule);
        EXPECT_EQ(PageCoordText(), r.shown);
        EXPECT_EQ(FieldText(pageWnd, IDC_DESCRIPTION), r.result);
        ClosePage();
    }
}

TEST_F(ZoneDialog, ChoosingAZoneShowsItsRuleAndPlace)
{
    WriteDatabase();
    OpenPage(u"Clock", "UTC0", Place(0, 0, 0, 0));
    std::string rule, spins;
    PressChooseZone([&](HWND dlg) {
        ChooseText(dlg, IDC_COUNTRYLIST, "Japan");
        rule = FieldText(dlg, IDC_ZONETZ);
        spins = Spins(dlg);
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(rule, "JST-9");
    EXPECT_EQ(spins, "35 39 139 44");
}

// A screen reader hears each spin button's label, value and limits, also
// after a chosen zone moved them.
TEST_F(ZoneDialog, TheSpinButtonsTellTheirLabelsValuesAndLimits)
{
    using a11ytest::SpinReading;
    WriteDatabase();
    OpenPage(u"Clock", "UTC0", Place(48, 52, 2, 20));
    std::vector<std::string> names;
    std::vector<SpinReading> before, after;
    PressChooseZone([&](HWND dlg) {
        for (ULONG id : {IDC_LATDEGREES, IDC_LONGDEGREES}) names.push_back(a11ytest::Name(Item(dlg, id)));
        for (ULONG id : {IDC_LATDEGREES, IDC_LATMINUTES, IDC_LONGDEGREES, IDC_LONGMINUTES})
            before.push_back(a11ytest::ValueOf(Item(dlg, id)));
        ChooseText(dlg, IDC_COUNTRYLIST, "Japan");
        after.push_back(a11ytest::ValueOf(Item(dlg, IDC_LATDEGREES)));
        after.push_back(a11ytest::ValueOf(Item(dlg, IDC_LONGMINUTES)));
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Latitude", "Longitude"}));
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[0], (SpinReading{48, -90, 90, 1}));
    EXPECT_EQ(before[1].value, 52);
    EXPECT_EQ(before[2], (SpinReading{2, -180, 180, 1}));
    EXPECT_EQ(before[3].value, 20);
    EXPECT_EQ(after[0].value, 35);
    EXPECT_EQ(after[1].value, 44);
}

// A country without zones (Bouvet Island) leaves nothing of the country
// chosen before it: no zone, no rule, no place. Preselected, it leaves the
// clock's own.
TEST_F(ZoneDialog, ACountryWithoutZonesClearsTheZoneRuleAndPlace)
{
    WriteDatabase();
    HINI hini = PrfOpenProfile(hab, "ZONEINFO.EN");
    ASSERT_TRUE(hini);
    PrfWriteProfileString(hini, "BV", ".EN", "Bouvet Island");
    ASSERT_TRUE(PrfCloseProfile(hini));
    OpenPage(u"Clock", "UTC0", Place(1, 2, 3, 4));
    std::string zone, rule, spins;
    size_t zones = 99;
    PressChooseZone([&](HWND dlg) {
        ChooseText(dlg, IDC_COUNTRYLIST, "Japan");
        ChooseText(dlg, IDC_COUNTRYLIST, "Bouvet Island");
        zones = Items(dlg, IDC_ZONELIST).size();
        zone = FieldText(dlg, IDC_ZONELIST);
        rule = FieldText(dlg, IDC_ZONETZ);
        spins = Spins(dlg);
        Press(dlg, DID_OK);
    });
    EXPECT_EQ(zones, 0u);
    EXPECT_EQ(zone, "");
    EXPECT_EQ(rule, "");
    EXPECT_EQ(spins, "0 0 0 0");
    EXPECT_EQ(FieldText(pageWnd, IDC_ZONERULE), "");
    EXPECT_EQ(PageCoordText(), "+0000+00000");
    ClosePage();

    OpenPage(u"Bouvet", "UTC0", Place(-54, 26, 3, 24));
    PressChooseZone([&](HWND dlg) {
        zone = SelectedText(dlg, IDC_COUNTRYLIST);
        rule = FieldText(dlg, IDC_ZONETZ);
        spins = Spins(dlg);
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(zone, "Bouvet Island");
    EXPECT_EQ(rule, "UTC0");
    EXPECT_EQ(spins, "-54 26 3 24");
}

// Rule and coordinates that do not fit one entry together: the rule, and
// 0°0' for the place, whatever the clock had.
TEST_F(ZoneDialog, AZoneWhoseEntryCannotHoldItsPlaceGivesTheRuleAlone)
{
    const std::string rule = "ABC-1DEF,3,-1,0,7200,10,-1,0,10800,3600" + std::string(24, ' ');
    const std::string coords = "+5130" + std::string(60, '0') + "-00008";
    HINI hini = PrfOpenProfile(hab, "ZONEINFO.EN");
    ASSERT_TRUE(hini);
    PrfWriteProfileString(hini, "XX", ".EN", "Far Away");
    PrfWriteProfileString(hini, "XX", "Etc/Far", "");
    PrfWriteProfileString(hini, "Etc/Far", "TZ", rule.c_str());
    PrfWriteProfileString(hini, "Etc/Far", "Coordinates", coords.c_str());
    ASSERT_TRUE(PrfCloseProfile(hini));
    OpenPage(u"Clock", "UTC0", Place(10, 1, 20, 2));
    std::string spins, typed;
    PressChooseZone([&](HWND dlg) {
        ChooseText(dlg, IDC_COUNTRYLIST, "Far Away");
        spins = Spins(dlg);
        typed = FieldText(dlg, IDC_ZONETZ);
        Press(dlg, DID_OK);
    });
    EXPECT_EQ(spins, "0 0 0 0");
    EXPECT_EQ(typed, rule.substr(0, WTD_TZ_MAX));
    EXPECT_EQ(PageCoordText(), "+0000+00000");
}

TEST_F(ZoneDialog, CancelAfterPickingAZoneChangesNothing)
{
    WriteDatabase();
    OpenPage(u"Clock", "EST5EDT", Place(40, 43, -74, 0), WTDF_COORDS);
    const std::string coordText = PageCoordText();
    PressChooseZone([](HWND dlg) {
        ChooseText(dlg, IDC_COUNTRYLIST, "Japan");
        Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(FieldText(pageWnd, IDC_ZONERULE), "EST5EDT");
    EXPECT_EQ(CoordText(copy.record.coords), "+4043-07400");
    EXPECT_EQ(PageCoordText(), coordText);
    EXPECT_EQ(coordText, "+4043-07400");
}

// OK hands rule and place to the page; the "Coordinates" check box stays
// as the user left it, and the page's OK keeps the place either way.
TEST_F(ZoneDialog, OkFillsThePageButLeavesCoordinatesCheckBoxAlone)
{
    for (ULONG fl : {ULONG(0), ULONG(WTDF_COORDS)}) {
        SCOPED_TRACE(fl);
        WriteDatabase();
        OpenPage(u"Clock", "UTC0", Place(1, 2, 3, 4), fl);
        PressChooseZone([](HWND dlg) {
            ChooseText(dlg, IDC_COUNTRYLIST, "Japan");
            Press(dlg, DID_OK);
        });
        EXPECT_EQ(FieldText(pageWnd, IDC_ZONERULE), "JST-9");
        EXPECT_EQ(PageCoordText(), "+3539+13944");
        EXPECT_EQ(Checked(pageWnd, IDC_USECOORDS), fl != 0);
        ASSERT_EQ(ReadClockSetupPage(pageWnd, &copy), 1u);
        EXPECT_EQ(std::string(copy.record.szTZ), "JST-9");
        EXPECT_EQ(CoordText(copy.record.coords), "+3539+13944");
        EXPECT_EQ(copy.record.flFlags & WTDF_COORDS, fl);
        ClosePage();
    }
}

// A file that is not a database: the box names it, and the dialog is still
// there for a rule typed and a place set by hand.
TEST_F(ZoneDialog, DatabaseThatCannotBeOpenedStillLetsTheUserTypeARule)
{
    std::ofstream(dir.File("ZONEINFO.EN")) << "not a profile\n";
    OpenPage(u"Canada", "UTC0", Place(0, 0, 0, 0));
    size_t countries = 99;
    PressChooseZone([&](HWND dlg) {
        countries = Items(dlg, IDC_COUNTRYLIST).size();
        Type(dlg, IDC_ZONETZ, "NZST-12NZDT");
        WinSetWindowText(Item(dlg, IDC_LATDEGREES), "-36");
        WinSetWindowText(Item(dlg, IDC_LATMINUTES), "52");
        WinSetWindowText(Item(dlg, IDC_LONGDEGREES), "174");
        WinSetWindowText(Item(dlg, IDC_LONGMINUTES), "46");
        Press(dlg, DID_OK);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("ZONEINFO.EN"), std::string::npos) << boxes[0];
    EXPECT_EQ(countries, 0u);
    EXPECT_EQ(FieldText(pageWnd, IDC_ZONERULE), "NZST-12NZDT");
    EXPECT_EQ(PageCoordText(), "-3652+17446");
}

// A place just west or south of zero shows "-0" degrees and keeps its side
// through OK; other degrees, or no minutes, leave no marker.
TEST_F(ZoneDialog, DegreesMinusZeroKeepTheSide)
{
    struct Row {
        const char* name;
        const char* country;  // nullptr: none chosen
        const char* degrees;  // typed into the longitude degrees, nullptr: none
        const char* minutes;  // typed into the longitude minutes
        const char* spins;    // what the dialog shows before OK
        const char* shown;    // the page's text after OK
        UCHAR bWest;
    } rows[] = {
        {"ChosenZoneWestOfZero", "United Kingdom", nullptr, nullptr, "51 30 -0 7", "+5130-00007", 1},
        {"ClocksOwnMarker", nullptr, nullptr, nullptr, "-0 13 -0 10", "-0013-00010", 1},
        {"TypedMinusZero", "Japan", "-0", "20", "35 39 -0 20", "+3539-00020", 1},
        {"OtherDegreesClearIt", "United Kingdom", "1", nullptr, "51 30 1 7", "+5130+00107", 0},
        {"NoMinutesClearIt", "United Kingdom", nullptr, "0", "51 30 -0 0", "+5130+00000", 0},
        {"PlusZero", "Ghana", "0", nullptr, "5 33 0 13", "+0533+00013", 0},
    };
    WriteDatabase();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WTDCOORDS own{};
        own.bLatMinutes = 13;
        own.bLatSouth = 1;
        own.bLongMinutes = 10;
        own.bLongWest = 1;
        OpenPage(u"Clock", "UTC0", own);
        std::string spins;
        PressChooseZone([&](HWND dlg) {
            if (r.country) ChooseText(dlg, IDC_COUNTRYLIST, r.country);
            if (r.degrees) WinSetWindowText(Item(dlg, IDC_LONGDEGREES), r.degrees);
            if (r.minutes) WinSetWindowText(Item(dlg, IDC_LONGMINUTES), r.minutes);
            spins = Spins(dlg);
            Press(dlg, DID_OK);
        });
        EXPECT_EQ(spins, r.spins);
        EXPECT_EQ(PageCoordText(), r.shown);
        EXPECT_EQ(copy.record.coords.bLongWest, r.bWest);
        ClosePage();
    }
}

// What the user types into the spin fields reaches the record within the
// fields' limits and in range: 60 minutes carry into the degrees on the
// same side, and the poles and the date line take no minutes.
TEST_F(ZoneDialog, SpinFieldsReachTheRecordInRange)
{
    struct Row {
        const char* name;
        const char* typed[4];  // latitude degrees and minutes, longitude degrees and minutes
        const char* shown;
        UCHAR bSouth, bWest;
    } rows[] = {
        {"a place as typed", {"51", "30", "-0", "7"}, "+5130-00007", 0, 1},
        {"60 minutes north", {"51", "60", "10", "0"}, "+5200+01000", 0, 0},
        {"60 minutes south and west", {"-33", "60", "-151", "60"}, "-3400-15200", 0, 0},
        {"60 minutes just south and west of zero", {"-0", "60", "-0", "60"}, "-0100-00100", 0, 0},
        {"60 minutes just north and east of zero", {"0", "60", "0", "60"}, "+0100+00100", 0, 0},
        {"60 minutes up to the pole and the date line", {"89", "60", "179", "60"}, "+9000+18000", 0, 0},
        {"minutes at the north pole and the date line", {"90", "30", "-180", "59"}, "+9000-18000", 0, 0},
        {"60 minutes at the south pole", {"-90", "60", "180", "60"}, "-9000+18000", 0, 0},
        {"beyond the south pole", {"-91", "0", "20", "0"}, "-9000+02000", 0, 0},
        {"beyond the date line", {"10", "0", "181", "0"}, "+1000+18000", 0, 0},
        {"longitude minutes beyond 60", {"10", "0", "20", "61"}, "+1000+02100", 0, 0},
    };
    const ULONG ids[4] = {IDC_LATDEGREES, IDC_LATMINUTES, IDC_LONGDEGREES, IDC_LONGMINUTES};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OpenPage(u"Clock", "UTC0", Place(10, 0, 20, 0));
        PressChooseZone([&](HWND dlg) {
            for (int i = 0; i < 4; ++i) WinSetWindowText(Item(dlg, ids[i]), r.typed[i]);
            Press(dlg, DID_OK);
        });
        EXPECT_EQ(PageCoordText(), r.shown);
        EXPECT_EQ(copy.record.coords.bLatSouth, r.bSouth);
        EXPECT_EQ(copy.record.coords.bLongWest, r.bWest);
        EXPECT_TRUE(CoordsInRange(&copy.record.coords));
        ClosePage();
    }
}

// Letters typed one after another find the country they begin, not each
// letter's first country ("r" alone would be Romania), spaces included.
TEST_F(ZoneDialog, TypingInTheCountryListJumpsToWhatWasTyped)
{
    struct Row {
        const char* typed;
        const char* country;
        const char* rule;
    } rows[] = {
        {"Ger", "Germany", "CET-1CEST"},
        {"United K", "United Kingdom", "GMT0BST"},
        {"United S", "United States", "EST5EDT"},
    };
    // The letters add up to one search however slowly the test runs.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->keyboardInputInterval();
    hints->setKeyboardInputInterval(3600 * 1000);
    WriteDatabase();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        OpenPage(u"(Local Time)", "UTC0", Place(0, 0, 0, 0));
        std::string country, rule;
        PressChooseZone([&](HWND dlg) {
            const HWND list = Item(dlg, IDC_COUNTRYLIST);
            WinSetFocus(HWND_DESKTOP, list);
            EXPECT_EQ(FocusId(), ULONG(IDC_COUNTRYLIST));
            for (char c : std::string(r.typed)) WinSimulateKey(dlg, 0, 0, USHORT(c));
            country = SelectedText(dlg, IDC_COUNTRYLIST);
            rule = FieldText(dlg, IDC_ZONETZ);
            Press(dlg, DID_CANCEL);
        });
        EXPECT_EQ(country, r.country);
        EXPECT_EQ(rule, r.rule);
        ClosePage();
    }
    hints->setKeyboardInputInterval(interval);
}

}  // namespace
