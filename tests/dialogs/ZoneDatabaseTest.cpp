// The time zone database as the zone dialog reads it: where it is found,
// the country and zone entries it gives real combo boxes, the handles those
// entries hold, and what a database that cannot be read shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/ZoneDatabase.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"
#include "tests/support/PmSessionFixture.h"
#include "tests/support/RequireLocale.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

namespace {

constexpr HMODULE LISTS_MODULE = 0x70;
constexpr ULONG IDD_LISTS = 1;
constexpr ULONG IDC_COUNTRIES = 701;
constexpr ULONG IDC_ZONES = 702;

const RESDLGITEM listItems[] = {
    {WC_COMBOBOX, "", IDC_COUNTRIES, 87, 30, 100, 70, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_COMBOBOX, "", IDC_ZONES, 87, 17, 100, 70, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, nullptr},
};
const RESDIALOG listDialogs[] = {
    {IDD_LISTS, "Zones", 1, 1, 191, 106, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, "9.WarpSans", 850, listItems,
     sizeof listItems / sizeof listItems[0]},
};
const RESMODULE listModule = {nullptr, 0, nullptr, 0, nullptr, 0, listDialogs, 1, nullptr, 0, nullptr, 0};

// A program module whose language is German, and one without strings.
const RESSTRING germanStrings[] = {{IDS_LANGUAGE, "DE"}, {IDS_ERROR_ZONEDATABASE, "Zeitzonen: %s?"}};
const RESMODULE germanProgram = {germanStrings, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
const RESMODULE programWithoutStrings = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

struct Value {
    const char* app;
    const char* key;
    std::string text;
};

// A database written by hand, each value a text as the profile services
// store it.
void WriteDatabase(const std::string& path, const std::vector<Value>& values)
{
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    for (const Value& v : values) ASSERT_TRUE(PrfWriteProfileString(hini, v.app, v.key, v.text.c_str()));
    ASSERT_TRUE(PrfCloseProfile(hini));
}

// The current directory for one test, given back after it.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& dir)
    {
        if (!::getcwd(previous_, sizeof previous_)) previous_[0] = '\0';
        changed_ = ::chdir(dir.c_str()) == 0;
    }
    ~CurrentDirectory()
    {
        if (previous_[0] && ::chdir(previous_) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;
    bool Changed() const { return changed_; }

private:
    char previous_[PATH_MAX];
    bool changed_ = false;
};

struct Box {
    HWND owner;
    std::string text, caption;
    ULONG style;
};

class ZoneLists : public ::testing::Test, protected PmSession {
protected:
    explicit ZoneLists(const RESMODULE& program = ProgramResources) : program_(program) {}

    ScratchDir dir;
    HWND dlg = NULLHANDLE, countries = NULLHANDLE, zones = NULLHANDLE;
    HINI hini = NULLHANDLE;
    UconvObject uconvUtf8 = nullptr, uconvDisplay = nullptr;

    void SetUp() override
    {
        WinBindModuleResources(NULLHANDLE, &program_);
        WinBindModuleResources(LISTS_MODULE, &listModule);
        ASSERT_NO_FATAL_FAILURE(StartSession());
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, LISTS_MODULE, IDD_LISTS, nullptr);
        ASSERT_TRUE(dlg);
        countries = WinWindowFromID(dlg, IDC_COUNTRIES);
        zones = WinWindowFromID(dlg, IDC_ZONES);
        ASSERT_EQ(UniCreateUconvObject(u"IBM-1208@map=display,path=no", &uconvUtf8), ULS_SUCCESS);
        // Latin-1, so that a converted text differs from the stored one.
        ASSERT_EQ(UniCreateUconvObject(u"IBM-819", &uconvDisplay), ULS_SUCCESS);
        current = this;
        WinSetMessageBoxHook(NoteBox);
    }

    void TearDown() override
    {
        WinSetMessageBoxHook(nullptr);
        current = nullptr;
        PrfSetReadHook(nullptr);
        if (hini) PrfCloseProfile(hini);
        if (uconvUtf8) UniFreeUconvObject(uconvUtf8);
        if (uconvDisplay) UniFreeUconvObject(uconvDisplay);
        if (dlg) {
            EmptyZoneList(countries);
            EmptyZoneList(zones);
            WinDestroyWindow(dlg);
        }
        EndSession();
        WinBindModuleResources(LISTS_MODULE, nullptr);
        WinBindModuleResources(NULLHANDLE, nullptr);
    }

    // Opens a database written by hand.
    void Open(const std::vector<Value>& values)
    {
        ASSERT_NO_FATAL_FAILURE(WriteDatabase(dir.File("ZONEINFO.EN"), values));
        hini = PrfOpenProfileReadOnly(hab, dir.File("ZONEINFO.EN").c_str());
        ASSERT_NE(hini, NULLHANDLE);
    }

    // Works from the scratch directory for the rest of the test and opens
    // the database as the dialog does; the file it tried.
    std::string OpenFromScratchDir()
    {
        if (!cwd_) cwd_.emplace(dir.File(""));
        EXPECT_TRUE(cwd_->Changed());
        char szFile[CCH_ZONEDBFILE] = "";
        hini = OpenZoneDatabase(hab, szFile, sizeof szFile);
        return szFile;
    }

    static std::vector<std::string> Texts(HWND list)
    {
        std::vector<std::string> texts;
        const LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (LONG i = 0; i < n; ++i) {
            char sz[256] = "";
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof sz), MPFROMP(sz));
            texts.push_back(sz);
        }
        return texts;
    }

    static std::vector<std::string> Handles(HWND list)
    {
        std::vector<std::string> handles;
        const LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (LONG i = 0; i < n; ++i) {
            PCSZ psz = QueryZoneListHandle(list, i);
            handles.push_back(psz ? psz : "(none)");
        }
        return handles;
    }

    static LONG Selection(HWND list)
    {
        return SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
    }

    std::vector<Box> boxes;

private:
    const RESMODULE& program_;
    std::optional<CurrentDirectory> cwd_;
    static inline ZoneLists* current = nullptr;

    static ULONG NoteBox(const MSGBOXINFO* p)
    {
        if (current)
            current->boxes.push_back({p->hwndOwner, p->pszText ? p->pszText : "", p->pszCaption ? p->pszCaption : "",
                                      p->flStyle});
        return MBID_OK;
    }
};

const std::string kLongRule(70, 'R');

TEST_F(ZoneLists, CountriesAreTheTwoCharacterApplicationsSortedByName)
{
    ASSERT_NO_FATAL_FAILURE(Open({
        {"NZ", ".EN", "Aotearoa New Zealand"},
        {"NZ", "Pacific/Auckland", ""},
        {"CH", ".EN", "Switzerland"},
        {"JP", ".EN", "Japan"},
        {"XX", "Etc/Unknown", ""},  // no name: shown by its code
        {"A/", ".EN", "Slashed"},   // two characters with "/": no country
        {"/A", ".EN", "Slashed too"},
        {"ABC", ".EN", "Three letters"},
        {"Pacific/Auckland", "TZ", "NZST-12NZDT"},
        {"B", ".EN", "One letter"},
    }));
    EXPECT_TRUE(ListCountries(hini, countries, uconvUtf8, uconvDisplay));
    EXPECT_EQ(Texts(countries), (std::vector<std::string>{"Aotearoa New Zealand", "Japan", "Switzerland", "XX"}));
    EXPECT_EQ(Handles(countries), (std::vector<std::string>{"NZ", "JP", "CH", "XX"})) << "each entry's code";
    EXPECT_EQ(Selection(countries), LIT_NONE) << "none chosen yet";
}

// The countries come in the order a reader of the user's language expects:
// in English "Åland Islands" among the A's, in Swedish after "Z", as glibc
// collates them.
TEST_F(ZoneLists, CountriesSortByTheCollationOfTheUsersLocale)
{
    ASSERT_NO_FATAL_FAILURE(Open({
        {"ZW", ".EN", "Zimbabwe"},
        {"AX", ".EN", "\xC3\x85land Islands"},
        {"CU", ".EN", "Cuba"},
        {"AF", ".EN", "Afghanistan"},
        {"CZ", ".EN", "Czechia"},
        {"CW", ".EN", "Cura\xC3\xA7" "ao"},
        {"AL", ".EN", "Albania"},
        {"CI", ".EN", "C\xC3\xB4te d'Ivoire"},
    }));
    struct Row {
        const char* locale;
        std::vector<std::string> codes;
    } rows[] = {
        {"en_US.UTF-8", {"AF", "AX", "AL", "CI", "CU", "CW", "CZ", "ZW"}},
        {"sv_SE.UTF-8", {"AF", "AL", "CU", "CW", "CZ", "CI", "ZW", "AX"}},
        {"C.UTF-8", {"AF", "AL", "CU", "CW", "CZ", "CI", "ZW", "AX"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.locale);
        ASSERT_NO_FATAL_FAILURE(RequireLocale(r.locale));
        ScopedEnv all("LC_ALL", r.locale);
        ASSERT_TRUE(ListCountries(hini, countries, uconvUtf8, uconvDisplay));
        EXPECT_EQ(Handles(countries), r.codes);
        EmptyZoneList(countries);
    }
}

TEST_F(ZoneLists, ZonesOfACountryAreSortedWithTheirRulesAndCoordinates)
{
    const std::string rule63(63, 'R'), coords63(63, '9'), coords64(64, '9');
    ASSERT_NO_FATAL_FAILURE(Open({
        {"CH", ".EN", "Switzerland"},
        {"CH", ".XY", "country data, not a zone"},
        {"CH", "Europe/Zurich", "the value is not used"},
        {"CH", "*Europe/Paris", ""},
        {"CH", "*", ""},
        {"CH", "Antarctica/Troll", ""},
        {"CH", "Fits/Zone", ""},
        {"CH", "Long/Zone", ""},
        {"CH", "Cut/Zone", ""},
        {"Europe/Zurich", "TZ", "CET-1CEST"},
        {"Europe/Zurich", "Coordinates", "+4723+00832"},
        {"Europe/Paris", "TZ", "Europe/Paris"},
        {"Europe/Paris", "Coordinates", "+4852+00220"},
        {"*", "TZ", "STAR0"},
        {"Fits/Zone", "TZ", rule63},
        {"Fits/Zone", "Coordinates", coords63},
        {"Long/Zone", "TZ", rule63},
        {"Long/Zone", "Coordinates", coords64},
        {"Cut/Zone", "TZ", kLongRule},
    }));
    ListZones(hini, "CH", zones, uconvUtf8, uconvDisplay);
    EXPECT_EQ(Texts(zones), (std::vector<std::string>{"*", "Antarctica/Troll", "Cut/Zone", "Europe/Paris",
                                                      "Europe/Zurich", "Fits/Zone", "Long/Zone"}));
    const std::vector<std::string> items = Handles(zones);
    struct Case {
        const char* name;
        size_t index;
        std::string item;
    } cases[] = {
        {"a key of one asterisk is the zone named so", 0, "STAR0\t+0+0"},
        {"no rule and no coordinates", 1, "\t+0+0"},
        {"a rule longer than 63 characters is cut", 2, std::string(63, 'R') + "\t+0+0"},
        {"an asterisk before a name is not part of it", 3, "Europe/Paris\t+4852+00220"},
        {"rule and coordinates", 4, "CET-1CEST\t+4723+00832"},
        {"127 characters fit", 5, rule63 + "\t" + coords63},
        {"128 do not: the rule alone", 6, rule63},
    };
    ASSERT_EQ(items.size(), std::size(cases));
    for (const Case& c : cases) EXPECT_EQ(items[c.index], c.item) << c.name;
    EXPECT_EQ(Selection(zones), 4) << "the first written, the principal zone, not the first by name";
}

TEST_F(ZoneLists, ACountryWithoutZonesOrUnknownListsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open({{"BV", ".EN", "Bouvet Island"}, {"CH", "Europe/Zurich", ""}}));
    for (PCSZ code : {"BV", "ZZ"}) {
        ListZones(hini, code, zones, uconvUtf8, uconvDisplay);
        EXPECT_EQ(Texts(zones), std::vector<std::string>{}) << code;
        EXPECT_EQ(Selection(zones), LIT_NONE) << code;
    }
}

TEST_F(ZoneLists, NamesAreShownInTheDisplayCodePageOrAsStored)
{
    ASSERT_NO_FATAL_FAILURE(Open({
        {"CI", ".EN", "C\xc3\xb4te d'Ivoire"},
        {"CI", "Africa/Abidjan\xc3\xa9", ""},
        {"QQ", ".EN", "Caf\xe9"},  // not UTF-8
    }));
    struct Case {
        const char* name;
        bool utf8, display;
        std::vector<std::string> countries;
        std::string zone;
    } cases[] = {
        {"converted", true, true, {"Caf\xe9", "C\xf4te d'Ivoire"}, "Africa/Abidjan\xe9"},
        {"no UTF-8 conversion", false, true, {"Caf\xe9", "C\xc3\xb4te d'Ivoire"}, "Africa/Abidjan\xc3\xa9"},
        {"no display conversion", true, false, {"Caf\xe9", "C\xc3\xb4te d'Ivoire"}, "Africa/Abidjan\xc3\xa9"},
    };
    for (const Case& c : cases) {
        UconvObject utf8 = c.utf8 ? uconvUtf8 : nullptr, display = c.display ? uconvDisplay : nullptr;
        EXPECT_TRUE(ListCountries(hini, countries, utf8, display)) << c.name;
        EXPECT_EQ(Texts(countries), c.countries) << c.name;
        ListZones(hini, "CI", zones, utf8, display);
        EXPECT_EQ(Texts(zones), std::vector<std::string>{c.zone}) << c.name;
        EmptyZoneList(countries);
        EmptyZoneList(zones);
    }
}

TEST_F(ZoneLists, EmptyingAListFreesItsEntriesAndLeavesItUsable)
{
    ASSERT_NO_FATAL_FAILURE(Open({{"CH", ".EN", "Switzerland"},
                                  {"CH", "Europe/Zurich", ""},
                                  {"JP", ".EN", "Japan"},
                                  {"Europe/Zurich", "TZ", "Europe/Zurich"}}));
    ASSERT_TRUE(ListCountries(hini, countries, uconvUtf8, uconvDisplay));
    ListZones(hini, "CH", zones, uconvUtf8, uconvDisplay);
    // The entries' handles are freed here; the leak check at the end of the
    // process sees any that are not.
    EmptyZoneList(countries);
    EmptyZoneList(zones);
    EXPECT_EQ(Texts(countries), std::vector<std::string>{});
    EXPECT_EQ(Texts(zones), std::vector<std::string>{});
    EXPECT_EQ(QueryZoneListHandle(zones, 0), nullptr) << "no entry, no handle";

    ListZones(hini, "CH", zones, uconvUtf8, uconvDisplay);
    EXPECT_EQ(Handles(zones), std::vector<std::string>{"Europe/Zurich\t+0+0"}) << "listed again";
}

BOOL RefuseApplicationList(HINI, PCSZ pszApp, PCSZ) { return pszApp != nullptr; }
BOOL RefuseKeyLists(HINI, PCSZ pszApp, PCSZ pszKey) { return !(pszApp && !pszKey); }

TEST_F(ZoneLists, ADatabaseWhoseListsCannotBeReadListsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open({{"CH", ".EN", "Switzerland"}, {"CH", "Europe/Zurich", ""}}));
    PrfSetReadHook(RefuseApplicationList);
    EXPECT_FALSE(ListCountries(hini, countries, uconvUtf8, uconvDisplay)) << "a failed read is a failure";
    EXPECT_EQ(Texts(countries), std::vector<std::string>{});

    PrfSetReadHook(RefuseKeyLists);
    ListZones(hini, "CH", zones, uconvUtf8, uconvDisplay);
    EXPECT_EQ(Texts(zones), std::vector<std::string>{});

    EXPECT_FALSE(ListCountries(NULLHANDLE, countries, uconvUtf8, uconvDisplay)) << "no database";
    EXPECT_EQ(Texts(countries), std::vector<std::string>{});
}

TEST_F(ZoneLists, AnEmptyDatabaseIsAFailure)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    EXPECT_FALSE(ListCountries(hini, countries, uconvUtf8, uconvDisplay));
}

TEST_F(ZoneLists, TheDatabaseOfTheCurrentDirectoryComesFirst)
{
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(dir.File("ZONEINFO.EN"), {{"HM", ".EN", "Hand Made"}}));
    EXPECT_EQ(OpenFromScratchDir(), "ZONEINFO.EN");
    ASSERT_NE(hini, NULLHANDLE);
    ASSERT_TRUE(ListCountries(hini, countries, uconvUtf8, uconvDisplay));
    EXPECT_EQ(Texts(countries), std::vector<std::string>{"Hand Made"});
}

// The build writes the database beside the program from the system's tz
// database.
TEST_F(ZoneLists, WithoutOneThereTheDatabaseBesideTheProgramIsRead)
{
    char szDir[CCH_ZONEDBFILE] = "";
    ASSERT_GT(WinQueryProgramDir(sizeof szDir, szDir), 0);
    const std::string file = OpenFromScratchDir();
    ASSERT_NE(hini, NULLHANDLE) << file;
    EXPECT_EQ(file, std::string(szDir) + "ZONEINFO.EN");

    ASSERT_TRUE(ListCountries(hini, countries, uconvUtf8, uconvDisplay));
    const std::vector<std::string> names = Texts(countries);
    const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("Denmark"), at("Germany")) << "by name (DK, DE), not by code";
    EXPECT_LT(at("Germany"), ptrdiff_t(names.size()));
    EXPECT_LT(at("United Kingdom"), ptrdiff_t(names.size())) << "named as people say it";
    EXPECT_LT(at("South Korea"), ptrdiff_t(names.size()));
    const LONG japan = LONGFROMMR(WinSendMsg(countries, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST),
                                             MPFROMP("Japan")));
    ASSERT_GE(japan, 0);
    EXPECT_STREQ(QueryZoneListHandle(countries, japan), "JP");
    ListZones(hini, "JP", zones, uconvUtf8, uconvDisplay);
    EXPECT_EQ(Texts(zones), std::vector<std::string>{"Asia/Tokyo"});
    EXPECT_EQ(Handles(zones), std::vector<std::string>{"Asia/Tokyo\t+353916+1394441"});
    EXPECT_EQ(dir.Names(), std::set<std::string>{}) << "nothing created in the current directory";
}

TEST_F(ZoneLists, AFileThatIsNoDatabaseIsNamedAndLeftAlone)
{
    const std::string bytes = "not a profile\n";
    std::ofstream(dir.File("ZONEINFO.EN")) << bytes;
    EXPECT_EQ(OpenFromScratchDir(), "ZONEINFO.EN");
    EXPECT_EQ(hini, NULLHANDLE);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"ZONEINFO.EN"});
    std::ifstream in(dir.File("ZONEINFO.EN"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "unchanged";
}

TEST_F(ZoneLists, TheErrorBoxNamesTheFile)
{
    struct Case {
        const char* name;
        PCSZ file;
        std::string text;
    } cases[] = {
        {"the bare name", "ZONEINFO.EN", "Unable to read timezone database (ZONEINFO.EN)."},
        {"a path with a percent sign, shown as it is", "/data/100%s%n/ZONEINFO.EN",
         "Unable to read timezone database (/data/100%s%n/ZONEINFO.EN)."},
    };
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_EQ(ShowZoneDatabaseError(dlg, c.file), ULONG(MBID_OK)) << c.name;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].owner, dlg) << c.name;
        EXPECT_EQ(boxes[0].text, c.text) << c.name;
        EXPECT_EQ(boxes[0].caption, "Error") << c.name;
        EXPECT_EQ(boxes[0].style & (MB_OK | MB_ERROR), ULONG(MB_OK | MB_ERROR)) << c.name;
    }
}

class GermanZoneLists : public ZoneLists {
protected:
    GermanZoneLists() : ZoneLists(germanProgram) {}
};

TEST_F(GermanZoneLists, TheFileNameCarriesTheLanguageOfTheStringTable)
{
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(dir.File("ZONEINFO.EN"), {{"CH", ".EN", "Switzerland"}}));
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(dir.File("ZONEINFO.DE"), {{"CH", ".EN", "Schweiz"}}));
    EXPECT_EQ(OpenFromScratchDir(), "ZONEINFO.DE");
    ASSERT_NE(hini, NULLHANDLE);
    ASSERT_TRUE(ListCountries(hini, countries, uconvUtf8, uconvUtf8));
    EXPECT_EQ(Texts(countries), std::vector<std::string>{"Schweiz"});
    ShowZoneDatabaseError(dlg, "ZONEINFO.DE");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Zeitzonen: ZONEINFO.DE?");
}

// A language the program is translated into but has no database for.
const RESSTRING unlistedStrings[] = {{IDS_LANGUAGE, "XX"}};
const RESMODULE unlistedProgram = {unlistedStrings, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

class UnlistedLanguageZoneLists : public ZoneLists {
protected:
    UnlistedLanguageZoneLists() : ZoneLists(unlistedProgram) {}
};

TEST_F(UnlistedLanguageZoneLists, TheEnglishDatabaseIsTaken)
{
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(dir.File("ZONEINFO.EN"), {{"CH", ".EN", "Switzerland"}}));
    EXPECT_EQ(OpenFromScratchDir(), "ZONEINFO.EN");
    EXPECT_NE(hini, NULLHANDLE);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"ZONEINFO.EN"}) << "a missing database is not created";
}

class ZoneListsWithoutStrings : public ZoneLists {
protected:
    ZoneListsWithoutStrings() : ZoneLists(programWithoutStrings) {}
};

TEST_F(ZoneListsWithoutStrings, TheNameFallsBackToEnglishAndTheBoxToItsOwnText)
{
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(dir.File("ZONEINFO.EN"), {{"CH", ".EN", "Switzerland"}}));
    const std::string file = OpenFromScratchDir();
    EXPECT_NE(hini, NULLHANDLE);
    EXPECT_EQ(file, "ZONEINFO.EN");
    ShowZoneDatabaseError(dlg, file.c_str());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error 10903\n(Failed to load string resource)");
    EXPECT_EQ(boxes[0].caption, "Error");
}

}  // namespace
