// The clock setup page on its own: what it shows of a record, which
// controls each style shows, and the record it builds on OK; then its ready
// formats and, in its notebook, what its status line says of a format.
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

#include <cstdlib>
#include <filesystem>

#include "ClockPropsFixture.h"
#include "platform/win/WinInternal.h"
#include "tests/support/GlibcLocpathLeak.h"
#include "tests/support/RequireLocale.h"
#include "tests/support/ScopedEnv.h"

namespace {

using namespace propstest;

class ClockSetupPage : public ClockPropsFixture {
protected:
    ClockPropsCopy copy{};
    HWND pageWnd = NULLHANDLE;

    void TearDown() override
    {
        Close();
        ClockPropsFixture::TearDown();
    }

    // The page for the record, converting with the code page named (empty:
    // the display code page; nullptr: no conversion object).
    HWND Open(const WTDPANELDATA& record, const char16_t* uconvName = u"@map=display,path=no")
    {
        Close();
        std::memset(&copy, 0, sizeof copy);
        copy.hab = hab;
        copy.record = record;
        if (uconvName) {
            EXPECT_EQ(UniCreateUconvObject(uconvName, &copy.uconv), ULS_SUCCESS);
        }
        pageWnd = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ClockSetupPageProc, NULLHANDLE, IDD_CLOCKSETUP, &copy);
        EXPECT_TRUE(pageWnd);
        return pageWnd;
    }

    void Close()
    {
        if (pageWnd) WinDestroyWindow(pageWnd);
        pageWnd = NULLHANDLE;
        if (copy.uconv) UniFreeUconvObject(copy.uconv);
        copy.uconv = nullptr;
    }

    const WTDPANELDATA& Ok()
    {
        EXPECT_EQ(ReadClockSetupPage(pageWnd, &copy), 1u);
        return copy.record;
    }

    // The texts of a list's items, in order.
    std::vector<std::string> Items(ULONG id) const
    {
        std::vector<std::string> texts;
        const HWND list = Item(pageWnd, id);
        const SHORT n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (SHORT i = 0; i < n; ++i) {
            CHAR sz[256];
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof sz), MPFROMP(sz));
            texts.push_back(sz);
        }
        return texts;
    }

    std::vector<std::string> Locales() const { return Items(IDC_LOCALE); }
};

WTDPANELDATA WithFlags(ULONG flFlags)
{
    return Record("UTC0", u"Clock", flFlags);
}

TEST_F(ClockSetupPage, EachStyleShowsItsControls)
{
    struct Row {
        const char* name;
        ULONG flags;
        SHORT choose;  // -1: as the record gives it
        SHORT timeStyle;
        bool noSeconds, noSecondsChecked, customTime;
    } rows[] = {
        {"system default without seconds", WTDF_TIME_SYSTEM | WTDF_NOSECONDS, -1, 0, true, true, false},
        {"locale default", 0, -1, 1, true, false, false},
        {"locale alternative", WTDF_TIME_ALT, -1, 2, false, false, false},
        {"custom", WTDF_TIME_CUSTOM, -1, 3, false, false, true},
        {"system and custom: system wins", WTDF_TIME_SYSTEM | WTDF_TIME_CUSTOM, -1, 0, true, false, false},
        {"alternative and custom: alternative wins", WTDF_TIME_ALT | WTDF_TIME_CUSTOM, -1, 2, false, false, false},
        {"no seconds under alternative is not shown", WTDF_TIME_ALT | WTDF_NOSECONDS, -1, 2, false, false, false},
        {"custom chosen in place of the check box", WTDF_TIME_SYSTEM, 3, 3, false, false, true},
        {"alternative chosen hides both", WTDF_TIME_CUSTOM, 2, 2, false, false, false},
        {"locale default chosen shows the check box", WTDF_TIME_CUSTOM, 1, 1, true, false, false},
    };
    for (const Row& r : rows) {
        const HWND page = Open(WithFlags(r.flags));
        if (r.choose >= 0) ChooseItem(page, IDC_TIMESTYLE, r.choose);
        EXPECT_EQ(Selected(page, IDC_TIMESTYLE), r.timeStyle) << r.name;
        EXPECT_EQ(Shown(page, IDC_NOSECONDS), r.noSeconds) << r.name;
        EXPECT_EQ(Checked(page, IDC_NOSECONDS), r.noSecondsChecked) << r.name;
        EXPECT_EQ(Shown(page, IDC_TIMEFORMAT), r.customTime) << r.name;
    }
}

TEST_F(ClockSetupPage, TheCustomDateFieldShowsOnlyUnderTheCustomDateStyle)
{
    struct Row {
        const char* name;
        ULONG flags;
        SHORT choose;
        SHORT dateStyle;
        bool customDate;
    } rows[] = {
        {"system", WTDF_DATE_SYSTEM, -1, 0, false},
        {"locale default", 0, -1, 1, false},
        {"alternative", WTDF_DATE_ALT, -1, 2, false},
        {"custom", WTDF_DATE_CUSTOM, -1, 3, true},
        {"custom chosen", WTDF_DATE_SYSTEM, 3, 3, true},
        {"custom left", WTDF_DATE_CUSTOM, 0, 0, false},
    };
    for (const Row& r : rows) {
        const HWND page = Open(WithFlags(r.flags));
        if (r.choose >= 0) ChooseItem(page, IDC_DATESTYLE, r.choose);
        EXPECT_EQ(Selected(page, IDC_DATESTYLE), r.dateStyle) << r.name;
        EXPECT_EQ(Shown(page, IDC_DATEFORMAT), r.customDate) << r.name;
    }
}

TEST_F(ClockSetupPage, OkStoresTheFlagsThePageShows)
{
    struct Row {
        const char* name;
        ULONG flags;
        SHORT time, date;  // -1: as the record gives it
        int noSeconds;     // -1: as shown; else checked or not
        ULONG stored;
    } rows[] = {
        {"nothing changed", WTDF_TIME_SYSTEM | WTDF_NOSECONDS | WTDF_DATE_ALT, -1, -1, -1,
         WTDF_TIME_SYSTEM | WTDF_NOSECONDS | WTDF_DATE_ALT},
        {"no seconds under locale default", 0, -1, -1, 1, WTDF_NOSECONDS},
        {"no seconds checked, then alternative", WTDF_TIME_SYSTEM, 2, -1, 1, WTDF_TIME_ALT},
        {"no seconds checked, then custom", WTDF_TIME_SYSTEM, 3, -1, 1, WTDF_TIME_CUSTOM},
        {"system and custom keep system only", WTDF_TIME_SYSTEM | WTDF_TIME_CUSTOM, -1, -1, -1, WTDF_TIME_SYSTEM},
        {"date custom", 0, -1, 3, -1, WTDF_DATE_CUSTOM},
        {"bits 0 to 3 survive", 0xF | WTDF_DATE_SYSTEM, -1, -1, -1, 0xF | WTDF_DATE_SYSTEM},
        {"lines and reserved bits are cleared", WTDF_LINES | 0x100 | 0x20000000 | 0x800000, -1, -1, -1, 0},
        {"coordinates stay in use", WTDF_COORDS, -1, -1, -1, WTDF_COORDS},
    };
    for (const Row& r : rows) {
        const HWND page = Open(WithFlags(r.flags));
        if (r.time >= 0) ChooseItem(page, IDC_TIMESTYLE, r.time);
        if (r.noSeconds >= 0) Check(page, IDC_NOSECONDS, r.noSeconds);
        if (r.time >= 0) ChooseItem(page, IDC_TIMESTYLE, r.time);
        if (r.date >= 0) ChooseItem(page, IDC_DATESTYLE, r.date);
        EXPECT_EQ(Ok().flFlags, r.stored) << r.name;
    }
}

TEST_F(ClockSetupPage, OnlyACustomStyleStoresTheFieldsFormat)
{
    struct Row {
        const char* name;
        SHORT style;
        std::u16string stored;
    } rows[] = {
        {"system default keeps the old format", 0, u"%I:%M"},
        {"locale default keeps the old format", 1, u"%I:%M"},
        {"alternative keeps the old format", 2, u"%I:%M"},
        {"custom stores the field", 3, u"%H.%M"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = WithFlags(WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM);
        SetText(d.uniTimeFormat, u"%I:%M");
        SetText(d.uniDateFormat, u"%d.%m.");
        const HWND page = Open(d);
        Type(page, IDC_TIMEFORMAT, "%H.%M");
        ChooseItem(page, IDC_TIMESTYLE, r.style);
        EXPECT_EQ(Text(Ok().uniTimeFormat), r.stored) << r.name;
        EXPECT_EQ(Text(copy.record.uniDateFormat), u"%d.%m.") << r.name;
    }
}

TEST_F(ClockSetupPage, TheCoordinatesShowInTheirShortFormAndKeepTheirSide)
{
    struct Row {
        const char* name;
        COORDPART lat, lon;
        const char* shown;
    } rows[] = {
        {"New York", MakeCoordPart(false, 40, 43), MakeCoordPart(true, 74, 0), "+4043-07400"},
        {"Sydney", MakeCoordPart(true, 33, 52), MakeCoordPart(false, 151, 12), "-3352+15112"},
        {"London, 0°7′ west", MakeCoordPart(false, 51, 30), MakeCoordPart(true, 0, 7), "+5130-00007"},
        {"Quito, 0°13′ south", MakeCoordPart(true, 0, 13), MakeCoordPart(true, 78, 30), "-0013-07830"},
        {"the origin", MakeCoordPart(false, 0, 0), MakeCoordPart(false, 0, 0), "+0000+00000"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = WithFlags(WTDF_COORDS);
        d.coords = {r.lat.sDegrees, r.lat.bMinutes, r.lat.bNegativeZero, r.lon.sDegrees, r.lon.bMinutes,
                    r.lon.bNegativeZero};
        const HWND page = Open(d);
        EXPECT_EQ(FieldText(page, IDC_COORDTEXT), r.shown) << r.name;
        EXPECT_TRUE(WinIsWindowEnabled(Item(page, IDC_COORDTEXT))) << r.name;
        EXPECT_EQ(0, std::memcmp(&Ok().coords, &d.coords, sizeof d.coords)) << r.name;
    }
}

TEST_F(ClockSetupPage, TheCoordinatesCheckBoxGreysTheirText)
{
    const HWND page = Open(WithFlags(WTDF_COORDS));
    Check(page, IDC_USECOORDS, FALSE);
    EXPECT_FALSE(WinIsWindowEnabled(Item(page, IDC_COORDTEXT)));
    EXPECT_FALSE(Ok().flFlags & WTDF_COORDS);
    Check(page, IDC_USECOORDS, TRUE);
    EXPECT_TRUE(WinIsWindowEnabled(Item(page, IDC_COORDTEXT)));
    EXPECT_TRUE(WinIsWindowEnabled(Item(page, IDC_CHOOSEZONE))) << "the time zone dialog is there to choose";
}

TEST_F(ClockSetupPage, TheClocksLocaleIsSelectedOrKept)
{
    struct Row {
        const char* name;
        const char* locale;
        const char* selected;  // nullptr: nothing
        const char* choose;    // nullptr: nothing chosen
        const char* stored;
    } rows[] = {
        {"a listed name", "de_DE.utf8", "de_DE.utf8", nullptr, "de_DE.utf8"},
        {"the code set spelled otherwise", "en_US.UTF-8", "en_US.utf8", nullptr, "en_US.UTF-8"},
        {"the universal locale in capitals", "UNIV", "univ", nullptr, "UNIV"},
        {"a name the list lacks", "xx_XX", nullptr, nullptr, "xx_XX"},
        {"another one chosen", "en_US.UTF-8", "en_US.utf8", "sv_SE.utf8", "sv_SE.utf8"},
        {"no locale, one chosen", "", nullptr, "univ", "univ"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = WithFlags(0);
        std::strcpy(d.szLocale, r.locale);
        const HWND page = Open(d);
        const SHORT sel = Selected(page, IDC_LOCALE);
        if (r.selected) {
            ASSERT_GE(sel, 0) << r.name;
            EXPECT_EQ(Locales()[size_t(sel)], r.selected) << r.name;
        } else {
            EXPECT_LT(sel, 0) << r.name;
        }
        if (r.choose) {
            const std::vector<std::string> names = Locales();
            const auto at = std::find(names.begin(), names.end(), r.choose);
            ASSERT_NE(at, names.end()) << r.name;
            ChooseItem(page, IDC_LOCALE, SHORT(at - names.begin()));
        }
        EXPECT_STREQ(Ok().szLocale, r.stored) << r.name;
    }
}

TEST_F(ClockSetupPage, TheLocaleListLeavesOutNamesTheRecordCannotHold)
{
    // Two copies of a locale under names of 31 and 32 characters.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "clocksetup-locales";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string name31 = "xx_" + std::string(23, 'Y') + ".utf8", name32 = "xx_" + std::string(24, 'Y') + ".utf8";
    ASSERT_EQ(name31.size(), 31u);
    for (const std::string& name : {name31, name32})
        std::filesystem::copy("/usr/lib/locale/C.utf8", dir / name, std::filesystem::copy_options::recursive);
    ScopedEnv locpath("LOCPATH", dir.c_str());
    [[maybe_unused]] GlibcLocpathLeak leak;
    Open(WithFlags(0));
    const std::vector<std::string> names = Locales();
    EXPECT_NE(std::find(names.begin(), names.end(), name31), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), name32), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    Close();
    std::filesystem::remove_all(dir);
}

TEST_F(ClockSetupPage, TextsOfEveryScriptFitTheFields)
{
    struct Row {
        const char* name;
        std::u16string desc, format;
    } rows[] = {
        {"64 Cyrillic characters", std::u16string(64, u'Ж'), std::u16string(63, u'ж')},
        {"43 Japanese characters", std::u16string(43, u'東'), std::u16string(63, u'時')},
        {"127 Japanese characters", std::u16string(127, u'東'), u"%H時%M分"},
        {"127 ASCII characters", std::u16string(127, u'x'), std::u16string(63, u'%')},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = WithFlags(WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM);
        SetText(d.uniDesc, r.desc);
        SetText(d.uniTimeFormat, r.format);
        SetText(d.uniDateFormat, r.format);
        const HWND page = Open(d);
        EXPECT_FALSE(FieldText(page, IDC_DESCRIPTION).empty()) << r.name;
        const WTDPANELDATA& stored = Ok();
        EXPECT_EQ(Text(stored.uniDesc), r.desc) << r.name;
        EXPECT_EQ(Text(stored.uniTimeFormat), r.format) << r.name;
        EXPECT_EQ(Text(stored.uniDateFormat), r.format) << r.name;
    }
}

TEST_F(ClockSetupPage, FieldsKeepNoMoreCharactersThanTheRecord)
{
    struct Row {
        const char* name;
        ULONG id;
        std::string typed;
        size_t kept;  // characters
    } rows[] = {
        {"a description of 130 letters", IDC_DESCRIPTION, std::string(130, 'a'), 127},
        {"a description of 128 Japanese characters", IDC_DESCRIPTION, [] {
             std::string s;
             for (int i = 0; i < 128; ++i) s += "東";
             return s;
         }(), 127},
        {"a time format of 70 characters", IDC_TIMEFORMAT, std::string(70, 'H'), 63},
        {"a date format of 64 Cyrillic characters", IDC_DATEFORMAT, [] {
             std::string s;
             for (int i = 0; i < 64; ++i) s += "ж";
             return s;
         }(), 63},
        {"a zone rule of 70 letters", IDC_ZONERULE, std::string(70, 'Z'), 63},
    };
    for (const Row& r : rows) {
        const HWND page = Open(WithFlags(WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM));
        Type(page, r.id, r.typed);
        const WTDPANELDATA& stored = Ok();
        switch (r.id) {
        case IDC_DESCRIPTION: EXPECT_EQ(Text(stored.uniDesc).size(), r.kept) << r.name; break;
        case IDC_TIMEFORMAT: EXPECT_EQ(Text(stored.uniTimeFormat).size(), r.kept) << r.name; break;
        case IDC_DATEFORMAT: EXPECT_EQ(Text(stored.uniDateFormat).size(), r.kept) << r.name; break;
        default: EXPECT_EQ(std::strlen(stored.szTZ), r.kept) << r.name; break;
        }
    }
}

TEST_F(ClockSetupPage, ATextThePageCannotShowIsKeptUnlessItIsEdited)
{
    struct Row {
        const char* name;
        const char16_t* uconv;  // nullptr: none
        const char* typed;      // nullptr: the field is left alone
        std::u16string desc;
    } rows[] = {
        {"no conversion object", nullptr, nullptr, u"東京"},
        {"a code page without the characters", u"IBM-850", nullptr, u"東京"},
        {"a code page without the characters, edited", u"IBM-850", "Tokyo", u"Tokyo"},
        {"edited to nothing", u"IBM-850", "", u""},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = WithFlags(WTDF_TIME_CUSTOM);
        SetText(d.uniDesc, u"東京");
        SetText(d.uniTimeFormat, u"%H時%M分");
        const HWND page = Open(d, r.uconv);
        EXPECT_EQ(FieldText(page, IDC_DESCRIPTION), "") << r.name;
        if (r.typed) {
            Type(page, IDC_DESCRIPTION, "x");
            Type(page, IDC_DESCRIPTION, r.typed);
        }
        const WTDPANELDATA& stored = Ok();
        EXPECT_EQ(Text(stored.uniDesc), r.desc) << r.name;
        EXPECT_EQ(Text(stored.uniTimeFormat), u"%H時%M分") << r.name;
    }
}

// Each page keeps its own state: another opened and closed meanwhile (the
// page of a second notebook) leaves this one's typed texts to its OK.
TEST_F(ClockSetupPage, APageOpenedAndClosedMeanwhileLeavesThisOnesTexts)
{
    Open(Record("UTC0", u"London"));
    Type(pageWnd, IDC_DESCRIPTION, "Zurich");
    ClockPropsCopy other{};
    other.hab = hab;
    other.record = Record("JST-9", u"Tokyo");
    ASSERT_EQ(UniCreateUconvObject(u"@map=display,path=no", &other.uconv), ULS_SUCCESS);
    const HWND otherPage =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ClockSetupPageProc, NULLHANDLE, IDD_CLOCKSETUP, &other);
    EXPECT_TRUE(otherPage);
    WinDestroyWindow(otherPage);
    UniFreeUconvObject(other.uconv);
    EXPECT_EQ(Text(Ok().uniDesc), u"Zurich");
}

// 2026-12-24 15:04:05 UTC, a Thursday afternoon.
constexpr long long kChristmasEveMs = 1798124645LL * 1000;

// The clock stands still at llMs, so that the page's examples can be read.
void HoldClockAt(long long llMs)
{
    WinSetSimulatedClock(llMs, 1);
    WinHoldClock(TRUE);
}

// The page at an instant that stands still.
class ReadyFormats : public ClockSetupPage {
protected:
    void SetUp() override
    {
        ClockSetupPage::SetUp();
        HoldClockAt(kChristmasEveMs);
    }

    void TearDown() override
    {
        ClockSetupPage::TearDown();
        WinUseSystemClock();
    }

    // The items after the four styles.
    std::vector<std::string> Examples(ULONG id) const
    {
        const std::vector<std::string> all = Items(id);
        return all.size() > 4 ? std::vector<std::string>(all.begin() + 4, all.end()) : std::vector<std::string>{};
    }
};

using Texts = std::vector<std::string>;

TEST_F(ReadyFormats, TheReadyItemsShowNowInTheClocksZoneAndLocale)
{
    struct Row {
        const char* name;
        const char* zone;
        const char* locale;
        long long atMs;
        Texts time, date;
    } rows[] = {
        {"the universal locale", "UTC0", "univ", kChristmasEveMs,
         {"15:04:05", "15:04", "3:04:05 PM", "3:04 PM"},
         {"Thu 24 Dec 2026", "24/12/2026", "2026-12-24", "Thursday, 24 December"}},
        {"a morning: no blank before the hour", "UTC0", "en_US.UTF-8", kChristmasEveMs - (5 * 3600 + 59 * 60 - 2) * 1000LL,
         {"09:05:07", "09:05", "9:05:07 AM", "9:05 AM"},
         {"Thu 24 Dec 2026", "24/12/2026", "2026-12-24", "Thursday, 24 December"}},
        {"German names; no AM and PM, and no blank for them", "UTC0", "de_DE.UTF-8", kChristmasEveMs,
         {"15:04:05", "15:04", "3:04:05", "3:04"},
         {"Do 24 Dez 2026", "24/12/2026", "2026-12-24", "Donnerstag, 24 Dezember"}},
        {"Japanese names", "UTC0", "ja_JP.UTF-8", kChristmasEveMs,
         {"15:04:05", "15:04", "3:04:05 \xE5\x8D\x88\xE5\xBE\x8C", "3:04 \xE5\x8D\x88\xE5\xBE\x8C"},
         {"\xE6\x9C\xA8 24 12\xE6\x9C\x88 2026", "24/12/2026", "2026-12-24",
          "\xE6\x9C\xA8\xE6\x9B\x9C\xE6\x97\xA5, 24 12\xE6\x9C\x88"}},
        {"the clock's zone: already Christmas in Tokyo", "JST-9", "univ", kChristmasEveMs,
         {"00:04:05", "00:04", "12:04:05 AM", "12:04 AM"},
         {"Fri 25 Dec 2026", "25/12/2026", "2026-12-25", "Friday, 25 December"}},
        {"a rule not understood shows UTC, as the clock would", "Nowhere/Land", "univ", kChristmasEveMs,
         {"15:04:05", "15:04", "3:04:05 PM", "3:04 PM"},
         {"Thu 24 Dec 2026", "24/12/2026", "2026-12-24", "Thursday, 24 December"}},
    };
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"})
        ASSERT_NO_FATAL_FAILURE(RequireLocale(locale));
    for (const Row& r : rows) {
        HoldClockAt(r.atMs);
        WTDPANELDATA d = Record(r.zone, u"Clock");
        std::strcpy(d.szLocale, r.locale);
        Open(d);
        EXPECT_EQ(Examples(IDC_TIMESTYLE), r.time) << r.name;
        EXPECT_EQ(Examples(IDC_DATESTYLE), r.date) << r.name;
        EXPECT_EQ(Items(IDC_TIMESTYLE)[3], "Custom string") << r.name << ": the four styles stay first";
    }
}

TEST_F(ReadyFormats, TheExamplesFollowTheLocaleAndZoneChosenOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(RequireLocale("de_DE.UTF-8"));
    Open(Record("UTC0", u"Clock"));
    const std::vector<std::string> names = Locales();
    const auto german = std::find(names.begin(), names.end(), "de_DE.utf8");
    ASSERT_NE(german, names.end());
    ChooseItem(pageWnd, IDC_LOCALE, SHORT(german - names.begin()));
    EXPECT_EQ(Examples(IDC_DATESTYLE)[0], "Do 24 Dez 2026");
    Type(pageWnd, IDC_ZONERULE, "Asia/Tokyo");
    EXPECT_EQ(Examples(IDC_TIMESTYLE)[1], "00:04");
    EXPECT_EQ(Examples(IDC_DATESTYLE)[3], "Freitag, 25 Dezember");
}

TEST_F(ReadyFormats, AReadyFormatChosenIsStoredAsACustomFormat)
{
    struct Row {
        const char* name;
        ULONG list;
        SHORT item;
        ULONG flags;  // style and seconds bits stored
        std::u16string time, date;
    } rows[] = {
        {"24 hours with seconds", IDC_TIMESTYLE, 4, WTDF_TIME_CUSTOM | WTDF_DATE_SYSTEM, u"%H:%M:%S", u"%x"},
        {"24 hours", IDC_TIMESTYLE, 5, WTDF_TIME_CUSTOM | WTDF_DATE_SYSTEM, u"%H:%M", u"%x"},
        {"12 hours with seconds", IDC_TIMESTYLE, 6, WTDF_TIME_CUSTOM | WTDF_DATE_SYSTEM, u"%-I:%M:%S %p", u"%x"},
        {"12 hours", IDC_TIMESTYLE, 7, WTDF_TIME_CUSTOM | WTDF_DATE_SYSTEM, u"%-I:%M %p", u"%x"},
        {"weekday, day, month, year", IDC_DATESTYLE, 4, WTDF_TIME_SYSTEM | WTDF_NOSECONDS | WTDF_DATE_CUSTOM, u"%X",
         u"%a %-d %b %Y"},
        {"day/month/year", IDC_DATESTYLE, 5, WTDF_TIME_SYSTEM | WTDF_NOSECONDS | WTDF_DATE_CUSTOM, u"%X", u"%d/%m/%Y"},
        {"ISO", IDC_DATESTYLE, 6, WTDF_TIME_SYSTEM | WTDF_NOSECONDS | WTDF_DATE_CUSTOM, u"%X", u"%Y-%m-%d"},
        {"weekday and day of the month", IDC_DATESTYLE, 7, WTDF_TIME_SYSTEM | WTDF_NOSECONDS | WTDF_DATE_CUSTOM, u"%X",
         u"%A, %-d %B"},
    };
    for (const Row& r : rows) {
        // "No seconds display" checked: it goes with the time's list only.
        const HWND page = Open(WithFlags(WTDF_TIME_SYSTEM | WTDF_NOSECONDS | WTDF_DATE_SYSTEM));
        ChooseItem(page, r.list, r.item);
        const bool fTime = r.list == IDC_TIMESTYLE;
        const ULONG field = fTime ? IDC_TIMEFORMAT : IDC_DATEFORMAT;
        EXPECT_TRUE(Shown(page, field)) << r.name;
        EXPECT_EQ(FieldText(page, field), std::string((fTime ? r.time : r.date).begin(), (fTime ? r.time : r.date).end()))
            << r.name;
        EXPECT_EQ(Shown(page, IDC_NOSECONDS), !fTime) << r.name;
        const WTDPANELDATA& stored = Ok();
        EXPECT_EQ(stored.flFlags, r.flags) << r.name;
        EXPECT_EQ(Text(stored.uniTimeFormat), r.time) << r.name;
        EXPECT_EQ(Text(stored.uniDateFormat), r.date) << r.name;
    }
}

// Without a conversion object the field cannot be read, but a ready format
// is still stored as what it is.
TEST_F(ReadyFormats, AReadyFormatIsStoredWithoutAConversionObject)
{
    const HWND page = Open(WithFlags(0), nullptr);
    ChooseItem(page, IDC_TIMESTYLE, 7);
    ChooseItem(page, IDC_DATESTYLE, 6);
    const WTDPANELDATA& stored = Ok();
    EXPECT_EQ(stored.flFlags, WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM);
    EXPECT_EQ(Text(stored.uniTimeFormat), u"%-I:%M %p");
    EXPECT_EQ(Text(stored.uniDateFormat), u"%Y-%m-%d");
    EXPECT_EQ(Examples(IDC_TIMESTYLE), (Texts{"%H:%M:%S", "%H:%M", "%-I:%M:%S %p", "%-I:%M %p"}))
        << "the formats stand for the examples the page cannot show";
}

// A record comes back from OK as it was, old or new, and one whose custom
// format is a ready one opens on that one's item.
TEST_F(ReadyFormats, AClocksOwnFormatsOpenOnTheirItemAndComeBackAsTheyWere)
{
    constexpr ULONG kCustom = WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM;
    struct Row {
        const char* name;
        ULONG flags;
        std::u16string time, date;
        SHORT timeItem, dateItem;
        ULONG stored;
    } rows[] = {
        {"the default clock", WTDF_DEFAULT, u"%X", u"%x", 0, 0, WTDF_DEFAULT},
        {"locale default without seconds", WTDF_NOSECONDS, u"%H:%M", u"%Y-%m-%d", 1, 1, WTDF_NOSECONDS},
        {"alternatives", WTDF_TIME_ALT | WTDF_DATE_ALT, u"%H:%M", u"%Y-%m-%d", 2, 2, WTDF_TIME_ALT | WTDF_DATE_ALT},
        {"custom formats of the clock's own", kCustom, u"%H.%M", u"%d.%m.", 3, 3, kCustom},
        {"ready formats", kCustom, u"%H:%M", u"%Y-%m-%d", 5, 6, kCustom},
        {"ready formats, 12 hours", kCustom, u"%-I:%M:%S %p", u"%A, %-d %B", 6, 7, kCustom},
        {"a blank more is the clock's own", kCustom, u"%H:%M ", u"%Y-%m-%d ", 3, 3, kCustom},
        {"a 12-hour format spelled otherwise", WTDF_TIME_CUSTOM, u"%l:%M %p", u"%x", 3, 1, WTDF_TIME_CUSTOM},
        {"system and alternative before custom", WTDF_TIME_SYSTEM | WTDF_DATE_ALT | kCustom, u"%H:%M", u"%Y-%m-%d", 0,
         2, WTDF_TIME_SYSTEM | WTDF_DATE_ALT},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = WithFlags(r.flags);
        SetText(d.uniTimeFormat, r.time);
        SetText(d.uniDateFormat, r.date);
        const HWND page = Open(d);
        EXPECT_EQ(Selected(page, IDC_TIMESTYLE), r.timeItem) << r.name;
        EXPECT_EQ(Selected(page, IDC_DATESTYLE), r.dateItem) << r.name;
        const WTDPANELDATA& stored = Ok();
        EXPECT_EQ(stored.flFlags, r.stored) << r.name;
        EXPECT_EQ(Text(stored.uniTimeFormat), r.time) << r.name;
        EXPECT_EQ(Text(stored.uniDateFormat), r.date) << r.name;
    }
}

// The list names what OK stores: a format typed by hand selects the ready
// item it is, and "Custom string" when it is none.
TEST_F(ReadyFormats, AFormatTypedByHandSelectsTheItemItIs)
{
    struct Row {
        const char* name;
        SHORT chosen;
        const char* typed;
        SHORT selected;
        std::u16string stored;
    } rows[] = {
        {"a ready format typed", 3, "%H:%M", 5, u"%H:%M"},
        {"a ready format changed", 4, "%H:%M:%S %Z", 3, u"%H:%M:%S %Z"},
        {"changed back", 5, "%H:%M", 5, u"%H:%M"},
        {"emptied", 6, "", 3, u"%X"},
    };
    for (const Row& r : rows) {
        const HWND page = Open(WithFlags(WTDF_TIME_SYSTEM));
        ChooseItem(page, IDC_TIMESTYLE, r.chosen);
        Type(page, IDC_TIMEFORMAT, "x");
        Type(page, IDC_TIMEFORMAT, r.typed);
        EXPECT_EQ(Selected(page, IDC_TIMESTYLE), r.selected) << r.name;
        EXPECT_TRUE(Shown(page, IDC_TIMEFORMAT)) << r.name;
        EXPECT_EQ(FieldText(page, IDC_TIMEFORMAT), r.typed) << r.name << ": the field keeps what was typed";
        EXPECT_EQ(Text(Ok().uniTimeFormat), r.stored) << r.name;
    }
}

// Every item of a style list is in view when it drops: no scroll bar.
TEST_F(ReadyFormats, TheStyleListsDropAllTheirItemsAtOnce)
{
    const HWND page = Open(WithFlags(0));
    WinShowWindow(page, TRUE);
    for (ULONG id : {IDC_TIMESTYLE, IDC_DATESTYLE}) {
        QComboBox* box = pmwin::widgetOf(Item(page, id))->findChild<QComboBox*>();
        ASSERT_TRUE(box);
        ASSERT_EQ(box->count(), 8) << id;
        WinSendMsg(Item(page, id), CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
        EXPECT_TRUE(box->view()->isVisible()) << id;
        EXPECT_FALSE(box->view()->verticalScrollBar()->isVisible()) << id;
        WinSendMsg(Item(page, id), CBM_SHOWLIST, MPFROMSHORT(FALSE), MPVOID);
    }
}

// The page in its notebook, whose status line it writes, over a real panel.
class ReadyFormatsInNotebook : public ClockPropsFixture {
protected:
    void SetUp() override
    {
        ClockPropsFixture::SetUp();
        HoldClockAt(kChristmasEveMs);
    }

    void TearDown() override
    {
        ClockPropsFixture::TearDown();
        WinUseSystemClock();
    }

    static std::string ItemText(HWND dlg, ULONG id, SHORT item)
    {
        CHAR sz[256] = "";
        WinSendMsg(Item(dlg, id), LM_QUERYITEMTEXT, MPFROM2SHORT(item, sizeof sz), MPFROMP(sz));
        return sz;
    }
};

TEST_F(ReadyFormatsInNotebook, TheStatusLineSaysWhatACustomFormatGivesAsItIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(RequireLocale("de_DE.UTF-8"));
    struct Row {
        const char* name;
        const char* locale;
        ULONG list;
        SHORT item;          // chosen in the list
        const char* typed;   // then typed; nullptr: nothing
        const char* status;
    } rows[] = {
        {"a ready format chosen", "univ", IDC_TIMESTYLE, 7, nullptr, "Shows 3:04 PM"},
        {"a format typed", "univ", IDC_TIMESTYLE, 3, "%H.%M Uhr", "Shows 15.04 Uhr"},
        {"a date typed", "univ", IDC_DATESTYLE, 3, "%-d.%-m.", "Shows 24.12."},
        {"in the clock's locale", "de_DE.UTF-8", IDC_DATESTYLE, 3, "%A", "Shows Donnerstag"},
        {"the custom style chosen shows the field's format", "univ", IDC_DATESTYLE, 3, nullptr, "Shows 2026-12-24"},
        {"an empty time", "univ", IDC_TIMESTYLE, 3, "", "Empty: this clock would show the locale's time, 15:04:05"},
        {"an empty date", "de_DE.UTF-8", IDC_DATESTYLE, 3, "",
         "Empty: this clock would show the locale's date, 24.12.2026"},
        {"an unknown code", "univ", IDC_TIMESTYLE, 3, "%H:%M %Q",
         "Unknown code %Q: this clock would show it as typed"},
        {"an unknown code with a width", "univ", IDC_TIMESTYLE, 4, "%H %-5q",
         "Unknown code %-5q: this clock would show it as typed"},
        {"a lone % at the end", "univ", IDC_DATESTYLE, 3, "%d %", "Unknown code %: this clock would show it as typed"},
        {"nothing to show in this locale", "de_DE.UTF-8", IDC_TIMESTYLE, 3, "%p", "Shows nothing now"},
    };
    for (const Row& r : rows) {
        WTDPANELDATA d = Record("UTC0", u"Clock");
        std::strcpy(d.szLocale, r.locale);
        AddPanel(d);
        std::string status;
        user = [&](HWND dlg) {
            ChooseItem(dlg, r.list, r.item);
            if (r.typed) Type(dlg, r.list == IDC_TIMESTYLE ? IDC_TIMEFORMAT : IDC_DATEFORMAT, r.typed);
            status = StatusLine(dlg);
            PressButton(dlg, DID_CANCEL);
        };
        EditClockProperties(client, app.count - 1);
        EXPECT_EQ(status, r.status) << r.name;
    }
}

// The examples are of the moment the page comes into view, not of the
// moment the notebook opened.
TEST_F(ReadyFormatsInNotebook, TheExamplesAreOfTheMomentThePageIsShown)
{
    AddPanel(Record("UTC0", u"Clock"));
    std::string opened, turnedBack;
    user = [&](HWND dlg) {
        opened = ItemText(dlg, IDC_TIMESTYLE, 5);
        const HWND book = Book(dlg);
        const ULONG first = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_FIRST, 0)));
        const ULONG last = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_LAST, 0)));
        WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(last), MPVOID);
        HoldClockAt(kChristmasEveMs + 3600 * 1000);
        WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(first), MPVOID);
        turnedBack = ItemText(dlg, IDC_TIMESTYLE, 5);
        PressButton(dlg, DID_CANCEL);
    };
    EditClockProperties(client, 0);
    EXPECT_EQ(opened, "15:04");
    EXPECT_EQ(turnedBack, "16:04");
}

// A clock ticks every second only while it shows seconds: the timer of the
// shell waits for the next minute otherwise.
TEST_F(ReadyFormatsInNotebook, OnlyAReadyFormatWithSecondsTicksEverySecond)
{
    struct Row {
        const char* name;
        SHORT timeItem, dateItem;
        ULONG next;  // seconds after 15:04:25
    } rows[] = {
        {"24 hours with seconds", 4, 4, 1},
        {"24 hours", 5, 4, 35},
        {"12 hours with seconds", 6, 5, 1},
        {"12 hours", 7, 5, 35},
        {"12 hours, an ISO date", 7, 6, 35},
        {"12 hours, weekday and day", 7, 7, 35},
    };
    const ULONG t = ULONG(kChristmasEveMs / 1000) + 20;
    for (const Row& r : rows) {
        const HWND panel = AddPanel(Record("UTC0", u"Clock"));
        user = [&](HWND dlg) {
            ChooseItem(dlg, IDC_TIMESTYLE, r.timeItem);
            ChooseItem(dlg, IDC_DATESTYLE, r.dateItem);
            PressButton(dlg, DID_OK);
        };
        ASSERT_EQ(EditClockProperties(client, app.count - 1), 1u) << r.name;
        WinSendMsg(panel, WTDM_TICK, MPFROMLONG(t), MPVOID);
        EXPECT_EQ(ULONG(LONGFROMMR(WinSendMsg(panel, WTDM_QUERYNEXTCHANGE, MPFROMLONG(t), MPVOID))), t + r.next)
            << r.name;
    }
}

}  // namespace
