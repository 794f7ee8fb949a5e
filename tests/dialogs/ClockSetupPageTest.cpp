// The clock setup page on its own: what it shows of a record, which
// controls each style shows, and the record it builds on OK.
#include <cstdlib>
#include <filesystem>

#include "ClockPropsFixture.h"
#include "tests/support/GlibcLocpathLeak.h"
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

    std::vector<std::string> Locales()
    {
        std::vector<std::string> names;
        const HWND list = Item(pageWnd, IDC_LOCALE);
        const SHORT n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (SHORT i = 0; i < n; ++i) {
            CHAR sz[64];
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof sz), MPFROMP(sz));
            names.push_back(sz);
        }
        return names;
    }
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

}  // namespace
