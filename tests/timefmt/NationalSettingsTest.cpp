// The national conventions a panel reads and the formats it resolves.
#include <string>
#include <vector>

#include "tests/timefmt/TimefmtFixture.h"

using timefmttest::PanelFormatTest;
using timefmttest::U16;

namespace {

// ---------------------------------------------------------------------------
// Removing the seconds from a locale's time format

TEST(RemoveSecondsField, RemovesTheFirstSecondsFieldWithItsSeparator)
{
    struct Row {
        const char* name;
        const char16_t* format;
        const char16_t* separator;
        const char16_t* expected;
        BOOL removed;
    };
    const Row rows[] = {
        // separator and %S
        {"colon", u"%H:%M:%S", u":", u"%H:%M", TRUE},
        {"full stop with suffix", u"%I.%M.%S %p", u".", u"%I.%M %p", TRUE},
        {"several units", u"%H h %M h %S", u" h ", u"%H h %M", TRUE},
        {"only the first occurrence", u"%H:%M:%S:%S", u":", u"%H:%M:%S", TRUE},
        {"text after the seconds stays", u"%H:%M:%S Uhr", u":", u"%H:%M Uhr", TRUE},
        // %S alone when the separator does not stand before it
        {"other separator: its full stop stays", u"%H.%M.%S", u":", u"%H.%M.", TRUE},
        {"other separator, text after a space stays", u"%H.%M.%S Uhr", u":", u"%H.%M. Uhr", TRUE},
        {"empty separator", u"%H%M%S", u"", u"%H%M", TRUE},
        {"no separator at all: %S alone", u"%H:%M:%S", nullptr, u"%H:%M:", TRUE},
        // ... and the unit directly after it, up to a conversion, space or end
        {"japanese", u"%H時%M分%S秒", u"時", u"%H時%M分", TRUE},
        {"chinese", u"%H时%M分%S秒", u"时", u"%H时%M分", TRUE},
        {"korean: the space before stays", u"%H시 %M분 %S초", u"시 ", u"%H시 %M분 ", TRUE},
        {"unit up to a space", u"%H時%M分%S秒 JST", u"時", u"%H時%M分 JST", TRUE},
        {"unit up to an ideographic space", u"%H時%M分%S秒\u3000JST", u"時", u"%H時%M分\u3000JST", TRUE},
        {"unit up to a conversion", u"%H時%M分%S秒%p", u"時", u"%H時%M分%p", TRUE},
        {"unit up to an escaped percent", u"%H時%M分%S秒%%", u"時", u"%H時%M分%%", TRUE},
        {"seconds first take their separator after them", u"%S:%M", u":", u"%M", TRUE},
        // only the separator's first 13 units take part in the key
        {"long separator matches by its first 13 units", u"%Mabcdefghijklm%S", u"abcdefghijklmnopq",
         u"%M", TRUE},
        {"long separator written whole is not the key", u"%Mabcdefghijklmnopq%S", u"abcdefghijklmnopq",
         u"%Mabcdefghijklmnopq", TRUE},
        // no seconds: the locale's format as it is
        {"no seconds field", u"%H:%M", u":", u"%H:%M", FALSE},
        {"empty format", u"", u":", u"", FALSE},
    };
    for (const Row& row : rows) {
        UniChar uniFormat[64] = {};
        UniChar uniSeparator[32] = {};
        UniStrcpy(uniFormat, row.format);
        if (row.separator) UniStrcpy(uniSeparator, row.separator);
        UniChar uniOut[64];
        std::memset(uniOut, 0xEE, sizeof uniOut);
        EXPECT_EQ(RemoveSecondsField(uniFormat, row.separator ? uniSeparator : nullptr, uniOut), row.removed)
            << row.name;
        EXPECT_EQ(U16(uniOut), std::u16string(row.expected)) << row.name;
    }
}

TEST(RemoveSecondsField, CutsTheResultTo63Units)
{
    // 70 units before the seconds, 3 after: the result keeps the first 63.
    const std::u16string before(70, u'x');
    UniChar uniFormat[128] = {};
    UniStrcpy(uniFormat, (before + u":%Sabc").c_str());
    UniChar uniOut[64];
    std::memset(uniOut, 0xEE, sizeof uniOut);
    EXPECT_TRUE(RemoveSecondsField(uniFormat, reinterpret_cast<const UniChar*>(u":"), uniOut));
    EXPECT_EQ(U16(uniOut), std::u16string(63, u'x'));

    // 60 before, the cut falls in what follows the seconds.
    UniStrcpy(uniFormat, (std::u16string(60, u'y') + u":%Sabcdef").c_str());
    EXPECT_TRUE(RemoveSecondsField(uniFormat, reinterpret_cast<const UniChar*>(u":"), uniOut));
    EXPECT_EQ(U16(uniOut), std::u16string(60, u'y') + u"abc");

    // A long format without seconds is cut as well.
    UniStrcpy(uniFormat, std::u16string(100, u'z').c_str());
    EXPECT_FALSE(RemoveSecondsField(uniFormat, reinterpret_cast<const UniChar*>(u":"), uniOut));
    EXPECT_EQ(U16(uniOut), std::u16string(63, u'z'));
}

// ---------------------------------------------------------------------------
// National conventions

struct NationalExpectation {
    UCHAR iTime;
    UCHAR iDate;
    const char* s1159;
    const char* s2359;
    const char* sTime;
    const char* sDate;
};

TEST_F(PanelFormatTest, ReadsTheNationalConventionsWithTheirDefaults)
{
    struct Row {
        const char* name;
        std::map<std::string, std::string> profile;
        NationalExpectation expected;
    };
    const std::string long40(40, 'x');
    const std::string cut31(31, 'x');
    const std::vector<Row> rows = {
        {"nothing stored: the defaults", {}, {1, 2, "AM", "PM", ":", "/"}},
        {"odd integers kept as they are", {{"iTime", "5"}, {"iDate", "7"}}, {5, 7, "AM", "PM", ":", "/"}},
        {"only the low 8 bits", {{"iTime", "256"}, {"iDate", "513"}}, {0, 1, "AM", "PM", ":", "/"}},
        {"negative integer", {{"iTime", "-1"}}, {255, 2, "AM", "PM", ":", "/"}},
        {"all six",
         {{"iTime", "0"}, {"iDate", "1"}, {"s1159", "vorm."}, {"s2359", "nachm."}, {"sTime", " h "}, {"sDate", " - "}},
         {0, 1, "vorm.", "nachm.", " h ", " - "}},
        {"stored empty texts stay empty", {{"s1159", ""}, {"sTime", ""}}, {1, 2, "", "PM", "", "/"}},
        {"long texts cut to 31 bytes", {{"s2359", long40}, {"sDate", long40}}, {1, 2, "AM", cut31.c_str(), ":", cut31.c_str()}},
    };
    for (const Row& row : rows) {
        UseNational(row.profile);
        std::memset(inst.s1159, 'z', sizeof inst.s1159);
        RefreshFormats(&inst);
        EXPECT_EQ(inst.iTime, row.expected.iTime) << row.name;
        EXPECT_EQ(inst.iDate, row.expected.iDate) << row.name;
        EXPECT_STREQ(inst.s1159, row.expected.s1159) << row.name;
        EXPECT_STREQ(inst.s2359, row.expected.s2359) << row.name;
        EXPECT_STREQ(inst.sTime, row.expected.sTime) << row.name;
        EXPECT_STREQ(inst.sDate, row.expected.sDate) << row.name;
    }
}

TEST_F(PanelFormatTest, EachRefreshReadsTheProfileAgain)
{
    UseNational({{"iTime", "0"}, {"sTime", "."}});
    RefreshFormats(&inst);
    EXPECT_EQ(inst.iTime, 0);
    UseNational({});
    RefreshFormats(&inst);
    EXPECT_EQ(inst.iTime, 1);
    EXPECT_STREQ(inst.sTime, ":");
}

// ---------------------------------------------------------------------------
// Formats

struct FormatRow {
    const char* name;
    const char* locale;        // nullptr: the panel has no locale object
    ULONG flags;
    const char16_t* before;    // the field before the refresh
    const char16_t* expected;
};

TEST_F(PanelFormatTest, ResolvesTheTimeFormatFromTheStyle)
{
    const FormatRow rows[] = {
        // Locale alternative: %EX only where the locale has an alternative time format
        {"alternative with era time", "th_TH.UTF-8", WTDF_TIME_ALT, u"", u"%EX"},
        {"alternative without era", "en_US.UTF-8", WTDF_TIME_ALT, u"", u"%X"},
        {"alternative, era dates only", "ja_JP.UTF-8", WTDF_TIME_ALT, u"", u"%X"},
        {"alternative, universal", "univ", WTDF_TIME_ALT, u"", u"%X"},
        {"alternative without locale", nullptr, WTDF_TIME_ALT, u"", u"%X"},
        // Custom string
        {"custom kept", "en_US.UTF-8", WTDF_TIME_CUSTOM, u"%H h %M", u"%H h %M"},
        {"custom empty", "en_US.UTF-8", WTDF_TIME_CUSTOM, u"", u"%X"},
        {"custom without locale", nullptr, WTDF_TIME_CUSTOM, u"%M", u"%M"},
        // Locale default and System default
        {"locale default replaces a custom string", "en_US.UTF-8", 0, u"%H h %M", u"%X"},
        {"system default", "de_DE.UTF-8", WTDF_TIME_SYSTEM, u"%H", u"%X"},
        // No seconds display: derived from the locale's %X
        {"no seconds, 12-hour", "en_US.UTF-8", WTDF_NOSECONDS, u"", u"%I:%M %p"},
        {"no seconds, 24-hour", "de_DE.UTF-8", WTDF_NOSECONDS, u"", u"%H:%M"},
        {"no seconds, japanese", "ja_JP.UTF-8", WTDF_NOSECONDS, u"", u"%H時%M分"},
        {"no seconds, korean", "ko_KR.UTF-8", WTDF_NOSECONDS, u"", u"%H시 %M분 "},
        {"no seconds, french", "fr_FR.UTF-8", WTDF_NOSECONDS, u"", u"%H:%M"},
        {"no seconds, swedish", "sv_SE.UTF-8", WTDF_NOSECONDS, u"", u"%H:%M"},
        {"no seconds, thai", "th_TH.UTF-8", WTDF_NOSECONDS, u"", u"%H:%M"},
        {"no seconds, universal", "univ", WTDF_NOSECONDS, u"", u"%H:%M"},
        {"no seconds with system default", "en_US.UTF-8", WTDF_TIME_SYSTEM | WTDF_NOSECONDS, u"", u"%I:%M %p"},
        {"no seconds without locale", nullptr, WTDF_NOSECONDS, u"%H", u"%R:%S"},
        // Several style bits: alternative, then custom, then the rest
        {"alternative before custom", "th_TH.UTF-8", WTDF_TIME_ALT | WTDF_TIME_CUSTOM, u"%H", u"%EX"},
        {"alternative before system", "th_TH.UTF-8", WTDF_TIME_ALT | WTDF_TIME_SYSTEM, u"", u"%EX"},
        {"custom before no seconds", "de_DE.UTF-8", WTDF_TIME_CUSTOM | WTDF_NOSECONDS, u"%H", u"%H"},
        {"custom before system", "de_DE.UTF-8", WTDF_TIME_CUSTOM | WTDF_TIME_SYSTEM, u"%H", u"%H"},
        {"date bits do not count", "th_TH.UTF-8", WTDF_DATE_ALT | WTDF_DATE_CUSTOM, u"%H", u"%X"},
    };
    for (const FormatRow& row : rows) {
        UseLocale(row.locale);
        SetTimeFormat(row.before);
        SetFlags(row.flags);
        EXPECT_EQ(U16(inst.uniTimeFormat), std::u16string(row.expected)) << row.name;
    }
}

TEST_F(PanelFormatTest, ResolvesTheDateFormatFromTheStyle)
{
    const FormatRow rows[] = {
        {"alternative with era dates", "ja_JP.UTF-8", WTDF_DATE_ALT, u"", u"%Ex"},
        {"alternative with era", "th_TH.UTF-8", WTDF_DATE_ALT, u"", u"%Ex"},
        {"alternative without era", "de_DE.UTF-8", WTDF_DATE_ALT, u"", u"%x"},
        {"alternative without locale", nullptr, WTDF_DATE_ALT, u"", u"%x"},
        {"custom kept", "de_DE.UTF-8", WTDF_DATE_CUSTOM, u"%d. %B", u"%d. %B"},
        {"custom empty", "de_DE.UTF-8", WTDF_DATE_CUSTOM, u"", u"%x"},
        {"locale default replaces a custom string", "de_DE.UTF-8", 0, u"%d. %B", u"%x"},
        {"system default", "de_DE.UTF-8", WTDF_DATE_SYSTEM, u"%d", u"%x"},
        {"alternative before custom", "ja_JP.UTF-8", WTDF_DATE_ALT | WTDF_DATE_CUSTOM, u"%d", u"%Ex"},
        {"alternative before system", "ja_JP.UTF-8", WTDF_DATE_ALT | WTDF_DATE_SYSTEM, u"", u"%Ex"},
        {"custom before system", "ja_JP.UTF-8", WTDF_DATE_CUSTOM | WTDF_DATE_SYSTEM, u"%d", u"%d"},
        {"time bits do not count", "ja_JP.UTF-8", WTDF_TIME_ALT | WTDF_TIME_CUSTOM | WTDF_NOSECONDS, u"%d", u"%x"},
    };
    for (const FormatRow& row : rows) {
        UseLocale(row.locale);
        SetDateFormat(row.before);
        SetFlags(row.flags);
        EXPECT_EQ(U16(inst.uniDateFormat), std::u16string(row.expected)) << row.name;
    }
}

}  // namespace
