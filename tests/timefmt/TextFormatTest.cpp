// The time and date texts of a panel in every style, their 8-bit forms and
// their change reports.
#include <string>
#include <vector>

#include "tests/timefmt/TimefmtFixture.h"

using timefmttest::MakeTime;
using timefmttest::PanelFormatTest;
using timefmttest::U16;
using timefmttest::Utf8;

namespace {

// ---------------------------------------------------------------------------
// System default: composed from the national conventions

TEST_F(PanelFormatTest, SystemTimeFollowsTheNationalClock)
{
    struct Convention {
        const char* name;
        const char* iTime;
        ULONG flags;
    };
    const Convention conventions[] = {
        {"24-hour", "1", WTDF_TIME_SYSTEM},
        {"24-hour, no seconds", "1", WTDF_TIME_SYSTEM | WTDF_NOSECONDS},
        {"12-hour", "0", WTDF_TIME_SYSTEM},
        {"12-hour, no seconds", "0", WTDF_TIME_SYSTEM | WTDF_NOSECONDS},
    };
    struct Row {
        int hour, minute, second;
        const char16_t* expected[4];  // in the order of the conventions
    };
    const Row rows[] = {
        {0, 15, 30, {u"0:15:30", u"0:15", u"12:15:30 AM", u"12:15 AM"}},
        {9, 5, 7, {u"9:05:07", u"9:05", u"9:05:07 AM", u"9:05 AM"}},
        {12, 0, 0, {u"12:00:00", u"12:00", u"12:00:00 PM", u"12:00 PM"}},
        {13, 1, 2, {u"13:01:02", u"13:01", u"1:01:02 PM", u"1:01 PM"}},
        {23, 59, 59, {u"23:59:59", u"23:59", u"11:59:59 PM", u"11:59 PM"}},
    };
    UseLocale("en_US.UTF-8");
    for (size_t c = 0; c < std::size(conventions); ++c) {
        UseNational({{"iTime", conventions[c].iTime}, {"s1159", "AM"}, {"s2359", "PM"}, {"sTime", ":"}});
        SetFlags(conventions[c].flags);
        for (const Row& row : rows) {
            const std::u16string expected = row.expected[c];
            EXPECT_EQ(FreshTimeText(MakeTime(row.hour, row.minute, row.second)), expected)
                << conventions[c].name << " at " << row.hour << ":" << row.minute << ":" << row.second;
            EXPECT_EQ(std::string(inst.szTime), Utf8(expected)) << conventions[c].name;
        }
    }
}

TEST_F(PanelFormatTest, SystemTimeUsesTheConventionsVerbatim)
{
    struct Row {
        const char* name;
        std::map<std::string, std::string> national;
        ULONG flags;
        int hour, minute, second;
        const char16_t* expected;
    };
    const std::vector<Row> rows = {
        {"defaults: 24-hour with colons", {}, 0, 9, 5, 7, u"9:05:07"},
        {"iTime 5 is the 24-hour clock", {{"iTime", "5"}}, 0, 23, 59, 59, u"23:59:59"},
        {"iTime 255 is the 24-hour clock", {{"iTime", "255"}}, 0, 0, 15, 30, u"0:15:30"},
        {"iTime 256 keeps its low byte 0", {{"iTime", "256"}}, 0, 0, 15, 30, u"12:15:30 AM"},
        {"separator of several characters",
         {{"iTime", "0"}, {"sTime", " h "}, {"s1159", "vorm."}, {"s2359", "nachm."}}, 0, 0, 15, 30,
         u"12 h 15 h 30 vorm."},
        {"several characters, no seconds",
         {{"iTime", "0"}, {"sTime", " h "}, {"s1159", "vorm."}, {"s2359", "nachm."}}, WTDF_NOSECONDS, 13, 5, 7,
         u"1 h 05 nachm."},
        {"empty suffix keeps its blank", {{"iTime", "0"}, {"s2359", ""}}, 0, 12, 0, 0, u"12:00:00 "},
        {"empty separator", {{"sTime", ""}}, WTDF_NOSECONDS, 9, 5, 7, u"905"},
        {"suffix in UTF-8", {{"iTime", "0"}, {"s1159", "午前"}}, 0, 9, 5, 7, u"9:05:07 午前"},
    };
    UseLocale("en_US.UTF-8");
    for (const Row& row : rows) {
        UseNational(row.national);
        SetFlags(WTDF_TIME_SYSTEM | row.flags);
        EXPECT_EQ(FreshTimeText(MakeTime(row.hour, row.minute, row.second)), std::u16string(row.expected)) << row.name;
        EXPECT_EQ(std::string(inst.szTime), Utf8(row.expected)) << row.name;
    }
}

TEST_F(PanelFormatTest, SystemDateFollowsTheNationalOrder)
{
    struct Row {
        const char* name;
        const char* iDate;
        const char* sDate;
        int year, month, day;
        const char16_t* expected;
    };
    const Row rows[] = {
        {"month first", "0", "/", 2024, 7, 4, u"07/04/2024"},
        {"day first", "1", "/", 2024, 7, 4, u"04/07/2024"},
        {"year first", "2", "/", 2024, 7, 4, u"2024/07/04"},
        {"iDate 7 is year first", "7", "/", 2024, 7, 4, u"2024/07/04"},
        {"iDate 256 keeps its low byte 0", "256", "/", 2024, 7, 4, u"07/04/2024"},
        {"month first, two digits each", "0", "/", 2005, 1, 9, u"01/09/2005"},
        {"year first, two digits each", "2", "/", 2005, 1, 9, u"2005/01/09"},
        {"separator of several characters", "1", " - ", 2024, 12, 31, u"31 - 12 - 2024"},
        {"empty separator", "2", "", 1999, 12, 31, u"19991231"},
        {"year before 1000 unpadded", "2", "-", 999, 3, 1, u"999-03-01"},
    };
    UseLocale("en_US.UTF-8");
    for (const Row& row : rows) {
        UseNational({{"iDate", row.iDate}, {"sDate", row.sDate}});
        SetFlags(WTDF_DATE_SYSTEM);
        EXPECT_EQ(FreshDateText(MakeTime(12, 0, 0, row.year, row.month, row.day)), std::u16string(row.expected))
            << row.name;
        EXPECT_EQ(std::string(inst.szDate), Utf8(row.expected)) << row.name;
    }
}

TEST_F(PanelFormatTest, NoNationalSettingsGiveTheDefaults)
{
    UseLocale("en_US.UTF-8");
    SetFlags(WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM);
    EXPECT_EQ(FreshTimeText(MakeTime(0, 15, 30, 2024, 7, 4)), u"0:15:30");
    EXPECT_EQ(FreshDateText(MakeTime(0, 15, 30, 2024, 7, 4)), u"2024/07/04");
}

// The user profile answers from a locale's own conventions, as it does for
// a user without a profile file.
class LocaleNationalTest : public PanelFormatTest {
protected:
    void TearDown() override
    {
        PrfSetUserProfileProvider(PrfNationalSettingsProvider(""));
        PanelFormatTest::TearDown();
    }

    void UseNationalOf(const char* locale)
    {
        RequireLocale(locale);
        ASSERT_TRUE(PrfSetUserProfileFile(nullptr));
        PrfSetUserProfileProvider(PrfNationalSettingsProvider(locale));
    }
};

TEST_F(LocaleNationalTest, SystemDefaultShowsTheLocalesConventions)
{
    struct Row {
        const char* locale;
        const char16_t* morning;           // 06:04:15
        const char16_t* morningShort;      // the same without seconds
        const char16_t* evening;           // 18:04:15
        const char16_t* date;              // 24 December 2026
    };
    // The hour never has a leading zero, whatever the locale's %X shows.
    const Row rows[] = {
        {"en_US.UTF-8", u"6:04:15 AM", u"6:04 AM", u"6:04:15 PM", u"12/24/2026"},
        {"de_DE.UTF-8", u"6:04:15", u"6:04", u"18:04:15", u"24.12.2026"},
        {"fr_FR.UTF-8", u"6:04:15", u"6:04", u"18:04:15", u"24/12/2026"},
        {"sv_SE.UTF-8", u"6:04:15", u"6:04", u"18:04:15", u"2026-12-24"},
        {"th_TH.UTF-8", u"6:04:15", u"6:04", u"18:04:15", u"24/12/2026"},
        // units between the fields are no separators
        {"ja_JP.UTF-8", u"6:04:15", u"6:04", u"18:04:15", u"2026/12/24"},
        {"ko_KR.UTF-8", u"6:04:15", u"6:04", u"18:04:15", u"2026/12/24"},
    };
    for (const Row& row : rows) {
        UseNationalOf(row.locale);
        UseLocale(row.locale);
        SetFlags(WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM);
        EXPECT_EQ(FreshTimeText(MakeTime(6, 4, 15)), std::u16string(row.morning)) << row.locale;
        EXPECT_EQ(FreshTimeText(MakeTime(18, 4, 15)), std::u16string(row.evening)) << row.locale;
        EXPECT_EQ(FreshDateText(MakeTime(6, 4, 15, 2026, 12, 24)), std::u16string(row.date)) << row.locale;
        SetFlags(WTDF_TIME_SYSTEM | WTDF_NOSECONDS);
        EXPECT_EQ(FreshTimeText(MakeTime(6, 4, 15)), std::u16string(row.morningShort)) << row.locale;
    }
}

TEST_F(PanelFormatTest, LocaleDefaultWithoutSecondsLeavesNoPartOfThem)
{
    struct Row {
        const char* locale;
        const char16_t* expected;   // 09:04:15
    };
    const Row rows[] = {
        {"en_US.UTF-8", u"09:04 AM"},
        {"de_DE.UTF-8", u"09:04"},
        {"fr_FR.UTF-8", u"09:04"},
        {"sv_SE.UTF-8", u"09:04"},
        {"th_TH.UTF-8", u"09:04"},
        // the seconds' unit goes with them
        {"ja_JP.UTF-8", u"09時04分"},
        {"ko_KR.UTF-8", u"09시 04분 "},
    };
    for (const Row& row : rows) {
        UseLocale(row.locale);
        SetFlags(WTDF_NOSECONDS);
        EXPECT_EQ(FreshTimeText(MakeTime(9, 4, 15)), std::u16string(row.expected)) << row.locale;
    }
}

// ---------------------------------------------------------------------------
// The locale styles and the precedence of the style bits

struct StyleRow {
    const char* name;
    const char* locale;
    ULONG flags;
    const char16_t* custom;  // the custom format held before the refresh
    const char16_t* expected;
};

TEST_F(PanelFormatTest, TimeTextFollowsTheFirstStyleBit)
{
    const StyleRow rows[] = {
        {"locale default, 12-hour", "en_US.UTF-8", 0, u"", u"11:59:59 PM"},
        {"locale default, 24-hour", "de_DE.UTF-8", 0, u"", u"23:59:59"},
        {"locale default, no seconds", "en_US.UTF-8", WTDF_NOSECONDS, u"", u"11:59 PM"},
        {"locale alternative", "th_TH.UTF-8", WTDF_TIME_ALT, u"", u"23.59.59 น."},
        {"locale alternative without era", "en_US.UTF-8", WTDF_TIME_ALT, u"", u"11:59:59 PM"},
        {"custom", "de_DE.UTF-8", WTDF_TIME_CUSTOM, u"%H Uhr %M", u"23 Uhr 59"},
        {"custom empty", "de_DE.UTF-8", WTDF_TIME_CUSTOM, u"", u"23:59:59"},
        {"system before alternative and custom", "th_TH.UTF-8", WTDF_TIME_SYSTEM | WTDF_TIME_ALT | WTDF_TIME_CUSTOM,
         u"%H", u"23 h 59 h 59"},
        {"system without seconds", "th_TH.UTF-8", WTDF_TIME_SYSTEM | WTDF_NOSECONDS, u"", u"23 h 59"},
        {"alternative before custom", "th_TH.UTF-8", WTDF_TIME_ALT | WTDF_TIME_CUSTOM, u"%H", u"23.59.59 น."},
        {"custom ignores no seconds", "de_DE.UTF-8", WTDF_TIME_CUSTOM | WTDF_NOSECONDS, u"%H:%M:%S", u"23:59:59"},
        {"date bits do not count", "de_DE.UTF-8", WTDF_DATE_SYSTEM | WTDF_DATE_CUSTOM, u"", u"23:59:59"},
    };
    UseNational({{"iTime", "1"}, {"sTime", " h "}});
    for (const StyleRow& row : rows) {
        UseLocale(row.locale);
        SetTimeFormat(row.custom);
        SetFlags(row.flags);
        EXPECT_EQ(FreshTimeText(MakeTime(23, 59, 59)), std::u16string(row.expected)) << row.name;
        EXPECT_EQ(std::string(inst.szTime), Utf8(row.expected)) << row.name;
    }
}

TEST_F(PanelFormatTest, DateTextFollowsTheFirstStyleBit)
{
    const StyleRow rows[] = {
        {"locale default, month first", "en_US.UTF-8", 0, u"", u"07/04/2024"},
        {"locale default, day first", "de_DE.UTF-8", 0, u"", u"04.07.2024"},
        {"locale alternative", "ja_JP.UTF-8", WTDF_DATE_ALT, u"", u"令和06年07月04日"},
        {"locale alternative without era", "de_DE.UTF-8", WTDF_DATE_ALT, u"", u"04.07.2024"},
        {"custom", "de_DE.UTF-8", WTDF_DATE_CUSTOM, u"%d. %B %Y", u"04. Juli 2024"},
        {"system before alternative and custom", "ja_JP.UTF-8", WTDF_DATE_SYSTEM | WTDF_DATE_ALT | WTDF_DATE_CUSTOM,
         u"%d", u"04-07-2024"},
        {"alternative before custom", "ja_JP.UTF-8", WTDF_DATE_ALT | WTDF_DATE_CUSTOM, u"%d", u"令和06年07月04日"},
        {"time bits do not count", "de_DE.UTF-8", WTDF_TIME_SYSTEM | WTDF_TIME_ALT | WTDF_NOSECONDS, u"", u"04.07.2024"},
    };
    UseNational({{"iDate", "1"}, {"sDate", "-"}});
    for (const StyleRow& row : rows) {
        UseLocale(row.locale);
        SetDateFormat(row.custom);
        SetFlags(row.flags);
        EXPECT_EQ(FreshDateText(MakeTime(23, 59, 59)), std::u16string(row.expected)) << row.name;
        EXPECT_EQ(std::string(inst.szDate), Utf8(row.expected)) << row.name;
    }
}

// ---------------------------------------------------------------------------
// Change reports

// What a second formatting reports, and whether it left the fields alone.
struct ChangeRow {
    const char* name;
    ULONG flags;
    struct tm first;
    struct tm second;
    BOOL changed;
};

TEST_F(PanelFormatTest, TimeTextReportsOnlyAChangedText)
{
    const ChangeRow rows[] = {
        {"system, same second", WTDF_TIME_SYSTEM, MakeTime(9, 5, 7), MakeTime(9, 5, 7), 0},
        {"system, next second", WTDF_TIME_SYSTEM, MakeTime(9, 5, 7), MakeTime(9, 5, 8), 1},
        {"system, same time next day", WTDF_TIME_SYSTEM, MakeTime(9, 5, 7, 2024, 7, 4), MakeTime(9, 5, 7, 2024, 7, 5), 0},
        {"system without seconds, same minute", WTDF_TIME_SYSTEM | WTDF_NOSECONDS, MakeTime(9, 5, 7), MakeTime(9, 5, 59), 0},
        {"system without seconds, next minute", WTDF_TIME_SYSTEM | WTDF_NOSECONDS, MakeTime(9, 5, 59), MakeTime(9, 6, 0), 1},
        {"locale, same second", 0, MakeTime(23, 59, 59), MakeTime(23, 59, 59), 0},
        {"locale, next second", 0, MakeTime(23, 59, 58), MakeTime(23, 59, 59), 1},
        {"locale without seconds, same minute", WTDF_NOSECONDS, MakeTime(23, 59, 0), MakeTime(23, 59, 59), 0},
        {"locale without seconds, next minute", WTDF_NOSECONDS, MakeTime(11, 59, 59), MakeTime(12, 0, 0), 1},
    };
    UseLocale("en_US.UTF-8");
    for (const ChangeRow& row : rows) {
        SetFlags(row.flags);
        FreshTimeText(row.first);
        const std::u16string held = U16(inst.uniTime);
        std::strcpy(inst.szTime, "marker");
        EXPECT_EQ(FormatTimeText(&inst, &row.second, inst.uniTime, inst.szTime), row.changed) << row.name;
        if (row.changed) {
            EXPECT_NE(U16(inst.uniTime), held) << row.name;
            EXPECT_EQ(std::string(inst.szTime), Utf8(U16(inst.uniTime))) << row.name;
        } else {
            EXPECT_EQ(U16(inst.uniTime), held) << row.name;
            EXPECT_STREQ(inst.szTime, "marker") << row.name << ": an unchanged text must write nothing";
        }
    }
}

TEST_F(PanelFormatTest, DateTextReportsOnlyAChangedText)
{
    const ChangeRow rows[] = {
        {"system, same day", WTDF_DATE_SYSTEM, MakeTime(0, 0, 0), MakeTime(23, 59, 59), 0},
        {"system, next day", WTDF_DATE_SYSTEM, MakeTime(23, 59, 59, 2024, 7, 4), MakeTime(0, 0, 0, 2024, 7, 5), 1},
        {"locale, same day", 0, MakeTime(0, 0, 0), MakeTime(12, 0, 0), 0},
        {"locale, next year", 0, MakeTime(23, 59, 59, 2024, 12, 31), MakeTime(0, 0, 0, 2025, 1, 1), 1},
    };
    UseLocale("de_DE.UTF-8");
    for (const ChangeRow& row : rows) {
        SetFlags(row.flags);
        FreshDateText(row.first);
        const std::u16string held = U16(inst.uniDate);
        std::strcpy(inst.szDate, "marker");
        EXPECT_EQ(FormatDateText(&inst, &row.second), row.changed) << row.name;
        if (row.changed) {
            EXPECT_NE(U16(inst.uniDate), held) << row.name;
            EXPECT_EQ(std::string(inst.szDate), Utf8(U16(inst.uniDate))) << row.name;
        } else {
            EXPECT_EQ(U16(inst.uniDate), held) << row.name;
            EXPECT_STREQ(inst.szDate, "marker") << row.name << ": an unchanged text must write nothing";
        }
    }
}

TEST_F(PanelFormatTest, FirstTextOfAFreshPanelIsAChange)
{
    UseLocale("en_US.UTF-8");
    SetFlags(WTDF_DEFAULT);
    const struct tm now = MakeTime(9, 5, 7);
    EXPECT_EQ(FormatTimeText(&inst, &now, inst.uniTime, inst.szTime), 1u);
    EXPECT_EQ(FormatDateText(&inst, &now), 1u);
    EXPECT_EQ(U16(inst.uniTime), u"9:05:07");
    EXPECT_EQ(U16(inst.uniDate), u"2024/07/04");
}

TEST_F(PanelFormatTest, StyleChangeShowsAtTheNextFormatting)
{
    UseLocale("en_US.UTF-8");
    SetFlags(WTDF_TIME_SYSTEM | WTDF_DATE_SYSTEM);
    const struct tm now = MakeTime(9, 5, 7);
    FreshTimeText(now);
    FreshDateText(now);

    SetFlags(WTDF_NOSECONDS);
    EXPECT_EQ(U16(inst.uniTime), u"9:05:07") << "a refresh leaves the held texts";
    EXPECT_EQ(FormatTimeText(&inst, &now, inst.uniTime, inst.szTime), 1u);
    EXPECT_EQ(U16(inst.uniTime), u"09:05 AM");
    EXPECT_EQ(FormatDateText(&inst, &now), 1u);
    EXPECT_EQ(U16(inst.uniDate), u"07/04/2024");
}

TEST_F(PanelFormatTest, SunTextsHaveTheirOwnReference)
{
    UseLocale("en_US.UTF-8");
    SetFlags(WTDF_TIME_SYSTEM);
    const struct tm now = MakeTime(9, 5, 7);
    FreshTimeText(now);
    EXPECT_EQ(FormatTimeText(&inst, &now, inst.uniSunrise, inst.szSunrise), 1u);
    EXPECT_EQ(U16(inst.uniSunrise), u"9:05:07");
    EXPECT_STREQ(inst.szSunrise, "9:05:07");
    const struct tm later = MakeTime(18, 30, 0);
    EXPECT_EQ(FormatTimeText(&inst, &later, inst.uniSunset, inst.szSunset), 1u);
    EXPECT_EQ(U16(inst.uniTime), u"9:05:07") << "the time text is not the sun texts' field";
    EXPECT_EQ(U16(inst.uniSunset), u"18:30:00");
}

// ---------------------------------------------------------------------------
// Conversions through the panel's conversion object

TEST_F(PanelFormatTest, EightBitFormComesFromThePanelConversion)
{
    struct Row {
        const char* name;
        const char16_t* uconv;
        const char* expected8;
    };
    const Row rows[] = {
        {"UTF-8 display", timefmttest::kPanelUconv, "09時05分07秒"},
        {"ASCII with substitution", u"ASCII@map=display,path=no,subuni=\\x003F", "09?05?07?"},
        {"ASCII without substitution: empty", u"ASCII@map=display,path=no", ""},
    };
    UseLocale("ja_JP.UTF-8");
    for (const Row& row : rows) {
        SetUconv(row.uconv);
        SetFlags(0);
        EXPECT_EQ(FreshTimeText(MakeTime(9, 5, 7)), u"09時05分07秒") << row.name << ": the UCS-2 text is whole";
        EXPECT_STREQ(inst.szTime, row.expected8) << row.name;
    }
}

TEST_F(PanelFormatTest, NationalTextThePanelCannotReadGivesAnEmptyText)
{
    UseLocale("en_US.UTF-8");
    SetUconv(u"IBM-1208@map=display,path=no");
    UseNational({{"iTime", "0"}});
    SetFlags(WTDF_TIME_SYSTEM);
    FreshTimeText(MakeTime(9, 5, 7));
    ASSERT_EQ(U16(inst.uniTime), u"9:05:07 AM");

    UseNational({{"iTime", "0"}, {"s1159", "\xE4"}});  // not UTF-8
    RefreshFormats(&inst);
    const struct tm now = MakeTime(9, 5, 7);
    EXPECT_EQ(FormatTimeText(&inst, &now, inst.uniTime, inst.szTime), 1u);
    EXPECT_EQ(U16(inst.uniTime), u"");
    EXPECT_STREQ(inst.szTime, "");

    SetUconv(timefmttest::kPanelUconv);
    EXPECT_EQ(FreshTimeText(now), u"9:05:07 ?") << "the panel's object substitutes";
}

// ---------------------------------------------------------------------------
// Bounds

TEST_F(PanelFormatTest, NationalCompositionIsCutAt63Bytes)
{
    const std::string sep(31, '-');
    UseLocale("en_US.UTF-8");
    UseNational({{"sTime", sep}});
    SetFlags(WTDF_TIME_SYSTEM);
    FreshTimeText(MakeTime(23, 59, 59));
    const std::string whole = "23" + sep + "59" + sep + "59";
    EXPECT_EQ(std::string(inst.szTime), whole.substr(0, 63));
    EXPECT_EQ(Utf8(U16(inst.uniTime)), whole.substr(0, 63));
}

TEST_F(PanelFormatTest, LongLocaleTextsAreCutToTheirFields)
{
    struct Row {
        const char* name;
        const char* locale;
        bool date;
        std::u16string format;
        std::u16string expected;
    };
    auto repeat = [](const std::u16string& part, int n) {
        std::u16string s;
        for (int i = 0; i < n; ++i) s += part;
        return s;
    };
    const std::vector<Row> rows = {
        {"time of 63 units fits", "en_US.UTF-8", false, repeat(u"%Y", 15) + u"abc", repeat(u"2024", 15) + u"abc"},
        {"longer time cut at 63 units", "en_US.UTF-8", false, repeat(u"%Y", 16), repeat(u"2024", 16).substr(0, 63)},
        {"longer time cut between characters", "ja_JP.UTF-8", false, repeat(u"%A", 22), repeat(u"木曜日", 21)},
        {"date of 127 units fits", "en_US.UTF-8", true, repeat(u"%Y", 31) + u"abc", repeat(u"2024", 31) + u"abc"},
        {"longer date cut at 127 units", "en_US.UTF-8", true, repeat(u"%Y", 32), repeat(u"2024", 32).substr(0, 127)},
    };
    for (const Row& row : rows) {
        UseLocale(row.locale);
        const struct tm now = MakeTime(9, 5, 7);
        if (row.date) {
            SetDateFormat(row.format.c_str());
            SetFlags(WTDF_DATE_CUSTOM);
            EXPECT_EQ(FormatDateText(&inst, &now), 1u) << row.name;
            EXPECT_EQ(U16(inst.uniDate), row.expected) << row.name;
        } else {
            SetTimeFormat(row.format.c_str());
            SetFlags(WTDF_TIME_CUSTOM);
            EXPECT_EQ(FormatTimeText(&inst, &now, inst.uniTime, inst.szTime), 1u) << row.name;
            EXPECT_EQ(U16(inst.uniTime), row.expected) << row.name;
        }
        EXPECT_LT(std::strlen(inst.szTime), 64u) << row.name;
        EXPECT_LT(std::strlen(inst.szDate), 128u) << row.name;
    }
}

}  // namespace
