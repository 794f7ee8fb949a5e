// Locale objects: the names they accept, the names they answer, their items.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/uni/UniFixture.h"

namespace {

using unitest::Environment;
using unitest::ScopedLocale;
using unitest::ScopedLocaleEnvironment;
using unitest::Text;
using unitest::Ucs;

class LocaleObjectTest : public ::testing::Test {
protected:
    void SetUp() override { unitest::RequireLocales(); }
};

std::string QueryName(LocaleObject locale, int category)
{
    void* name = nullptr;
    const int rc = UniQueryLocaleObject(locale, category, UNI_MBS_STRING_POINTER, &name);
    EXPECT_EQ(rc, ULS_SUCCESS);
    std::string result = name ? static_cast<const char*>(name) : "<none>";
    UniFreeMem(name);
    return result;
}

std::u16string Format(LocaleObject locale, const char16_t* format)
{
    const struct tm t = unitest::SampleTime();
    UniChar buffer[128];
    UniStrftime(locale, buffer, 128, format, &t);
    return Text(buffer);
}

// ---------------------------------------------------------------------------
// Names

struct NameCase {
    const char* row;
    Environment env;
    const char* name;
    const char* timeName;     // LC_TIME name answered, which loads again
    const char16_t* weekday;  // %A of a Thursday in that locale
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.row; }

const NameCase kNames[] = {
    {"universal", {}, "univ", "univ", u"Thursday"},
    {"universal in capitals", {}, "UNIV", "univ", u"Thursday"},
    {"OS/2 style", {}, "de_DE", "de_DE.UTF-8", u"Donnerstag"},
    {"OS/2 style Japanese", {}, "ja_JP", "ja_JP.UTF-8", u"木曜日"},
    {"Linux style", {}, "fr_FR.UTF-8", "fr_FR.UTF-8", u"jeudi"},
    {"Linux style normalised", {}, "fr_FR.utf8", "fr_FR.utf8", u"jeudi"},
    {"Latin-1 locale", {}, "de_DE.ISO-8859-1", "de_DE.ISO-8859-1", u"Donnerstag"},
    {"C", {}, "C", "C", u"Thursday"},
    {"POSIX", {}, "POSIX", "C", u"Thursday"},
    {"default from LC_ALL", {{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "", "fr_FR.UTF-8", u"jeudi"},
    {"default from LC_TIME", {{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "ja_JP.UTF-8"}}, "", "ja_JP.UTF-8", u"木曜日"},
    {"default from LANG", {{"LANG", "de_DE.UTF-8"}}, "", "de_DE.UTF-8", u"Donnerstag"},
    {"default from OS/2-style LANG", {{"LANG", "fr_FR"}}, "", "fr_FR.UTF-8", u"jeudi"},
    {"default with unloadable LANG", {{"LANG", "xx_YY.UTF-8"}}, "", "C", u"Thursday"},
    {"default with empty LC_ALL", {{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, "", "de_DE.UTF-8", u"Donnerstag"},
    {"default without environment", {}, "", "C", u"Thursday"},
};

class LocaleNameTest : public LocaleObjectTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LocaleNameTest, LoadsAndAnswersANameThatLoadsAgain)
{
    const NameCase& c = GetParam();
    ScopedLocaleEnvironment env(c.env);
    ScopedLocale locale(c.name);
    ASSERT_EQ(locale.result(), ULS_SUCCESS);
    ASSERT_NE(locale.get(), nullptr);
    EXPECT_EQ(Format(locale.get(), u"%A"), c.weekday);

    const std::string answered = QueryName(locale.get(), UNI_LC_TIME);
    EXPECT_EQ(answered, c.timeName);
    ScopedLocaleEnvironment cleared;
    ScopedLocale again(answered);
    ASSERT_EQ(again.result(), ULS_SUCCESS);
    EXPECT_EQ(QueryName(again.get(), UNI_LC_TIME), answered);
    EXPECT_EQ(Format(again.get(), u"%A %x %X"), Format(locale.get(), u"%A %x %X"));
}

INSTANTIATE_TEST_SUITE_P(Rows, LocaleNameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return unitest::RowName(info.param.row); });

struct BadNameCase {
    const char* row;
    std::string name;
};

const BadNameCase kBadNames[] = {
    {"not installed", "xx_YY"},
    {"not installed with code set", "xx_YY.UTF-8"},
    {"unknown code set", "de_DE.NO-SUCH"},
    {"near universal", "univ2"},
    {"path", "../locale/de_DE.utf8"},
    {"absolute path", "/usr/lib/locale/C.utf8"},
    {"blank inside", "de DE"},
    {"control character", "de_DE\n"},
    {"too long", std::string(300, 'a')},
    {"composite", "LC_CTYPE=de_DE.UTF-8;LC_TIME=C"},
};

TEST_F(LocaleObjectTest, NamesThatCannotLoadFailAndLeaveNoObject)
{
    for (const BadNameCase& c : kBadNames) {
        SCOPED_TRACE(c.row);
        LocaleObject locale = reinterpret_cast<LocaleObject>(this);
        EXPECT_NE(UniCreateLocaleObject(UNI_MBS_STRING_POINTER, c.name.c_str(), &locale), ULS_SUCCESS);
        EXPECT_EQ(locale, nullptr);
    }
}

TEST_F(LocaleObjectTest, NameKindsOtherThanBytes)
{
    LocaleObject locale = nullptr;
    ASSERT_EQ(UniCreateLocaleObject(UNI_UCS_STRING_POINTER, Ucs(u"de_DE").data(), &locale), ULS_SUCCESS);
    EXPECT_EQ(Format(locale, u"%B"), u"Juli");
    UniFreeLocaleObject(locale);

    const std::vector<UniChar> accented = Ucs(u"dé_DE");
    const struct {
        const char* row;
        int kind;
        const void* name;
    } refused[] = {
        {"non-ASCII UCS-2 name", UNI_UCS_STRING_POINTER, accented.data()},
        {"token", UNI_TOKEN_POINTER, "de_DE"},
        {"unknown kind", 99, "de_DE"},
        {"null name", UNI_MBS_STRING_POINTER, nullptr},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.row);
        locale = reinterpret_cast<LocaleObject>(this);
        EXPECT_NE(UniCreateLocaleObject(c.kind, c.name, &locale), ULS_SUCCESS);
        EXPECT_EQ(locale, nullptr);
    }
    EXPECT_NE(UniCreateLocaleObject(UNI_MBS_STRING_POINTER, "C", nullptr), ULS_SUCCESS);
}

// ---------------------------------------------------------------------------
// Queries of the name

TEST_F(LocaleObjectTest, CategoriesOfAMixedDefault)
{
    ScopedLocaleEnvironment env(Environment{{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "ja_JP.UTF-8"}});
    ScopedLocale locale("");
    ASSERT_EQ(locale.result(), ULS_SUCCESS);
    EXPECT_EQ(QueryName(locale.get(), UNI_LC_TIME), "ja_JP.UTF-8");
    EXPECT_EQ(QueryName(locale.get(), UNI_LC_NUMERIC), "de_DE.UTF-8");
    EXPECT_EQ(QueryName(locale.get(), UNI_LC_CTYPE), "de_DE.UTF-8");
    EXPECT_EQ(QueryName(locale.get(), UNI_LC_ALL), "ja_JP.UTF-8");
}

TEST_F(LocaleObjectTest, EveryCategoryOfANamedLocaleAnswersItsName)
{
    ScopedLocale locale("de_DE");
    ASSERT_EQ(locale.result(), ULS_SUCCESS);
    for (int category : {UNI_LC_ALL, UNI_LC_COLLATE, UNI_LC_CTYPE, UNI_LC_NUMERIC, UNI_LC_MONETARY, UNI_LC_TIME,
                         UNI_LC_MESSAGES})
        EXPECT_EQ(QueryName(locale.get(), category), "de_DE.UTF-8") << category;
}

TEST_F(LocaleObjectTest, NameAsUcs2)
{
    ScopedLocale locale("univ");
    void* name = nullptr;
    ASSERT_EQ(UniQueryLocaleObject(locale.get(), UNI_LC_TIME, UNI_UCS_STRING_POINTER, &name), ULS_SUCCESS);
    EXPECT_EQ(Text(static_cast<const UniChar*>(name)), u"univ");
    UniFreeMem(name);
}

TEST_F(LocaleObjectTest, RefusedNameQueries)
{
    ScopedLocale locale("univ");
    LocaleObject released = nullptr;
    ASSERT_EQ(UniCreateLocaleObject(UNI_MBS_STRING_POINTER, "C", &released), ULS_SUCCESS);
    ASSERT_EQ(UniFreeLocaleObject(released), ULS_SUCCESS);

    const struct {
        const char* row;
        LocaleObject object;
        int category;
        int kind;
    } refused[] = {
        {"category beyond messages", locale.get(), 6, UNI_MBS_STRING_POINTER},
        {"category below all", locale.get(), -2, UNI_MBS_STRING_POINTER},
        {"token answer", locale.get(), UNI_LC_TIME, UNI_TOKEN_POINTER},
        {"null object", nullptr, UNI_LC_TIME, UNI_MBS_STRING_POINTER},
        {"released object", released, UNI_LC_TIME, UNI_MBS_STRING_POINTER},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.row);
        void* name = this;
        EXPECT_NE(UniQueryLocaleObject(c.object, c.category, c.kind, &name), ULS_SUCCESS);
        EXPECT_EQ(name, nullptr);
    }
    EXPECT_NE(UniQueryLocaleObject(locale.get(), UNI_LC_TIME, UNI_MBS_STRING_POINTER, nullptr), ULS_SUCCESS);
    EXPECT_EQ(UniFreeLocaleObject(released), ULS_BADOBJECT);
    EXPECT_EQ(UniFreeLocaleObject(nullptr), ULS_BADOBJECT);
    EXPECT_EQ(UniFreeMem(nullptr), ULS_SUCCESS);
}

// ---------------------------------------------------------------------------
// Items

struct ItemCase {
    const char* row;
    const char* locale;
    LocaleItem item;
    std::u16string text;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.row; }

const ItemCase kItems[] = {
    // The time format, with shorthands written out so the seconds field shows.
    {"univ time format", "univ", LOCI_sTimeFormat, u"%H:%M:%S"},
    {"German time format from %T", "de_DE", LOCI_sTimeFormat, u"%H:%M:%S"},
    {"US time format from %r", "en_US", LOCI_sTimeFormat, u"%I:%M:%S %p"},
    {"Japanese time format", "ja_JP", LOCI_sTimeFormat, u"%H時%M分%S秒"},
    // The time separator, taken from the time format.
    {"univ time separator", "univ", LOCI_sTime, u":"},
    {"German time separator", "de_DE", LOCI_sTime, u":"},
    {"US time separator", "en_US", LOCI_sTime, u":"},
    {"Japanese time separator", "ja_JP", LOCI_sTime, u"時"},
    {"Thai time separator", "th_TH", LOCI_sTime, u":"},
    // Alternative formats: empty without an era.
    {"univ alternative date", "univ", LOCI_sAltShortDate, u""},
    {"univ alternative time", "univ", LOCI_sAltTime, u""},
    {"German alternative date", "de_DE", LOCI_sAltShortDate, u""},
    {"German alternative time", "de_DE", LOCI_sAltTime, u""},
    {"Japanese alternative date", "ja_JP", LOCI_sAltShortDate, u"%EY%m月%d日"},
    {"Japanese alternative time", "ja_JP", LOCI_sAltTime, u""},
    {"Thai alternative date", "th_TH", LOCI_sAltShortDate, u"%e %b %Ey"},
    {"Thai alternative time", "th_TH", LOCI_sAltTime, u"%H.%M.%S น."},
    // Dates and the rest.
    {"univ date format", "univ", LOCI_sShortDate, u"%Y-%m-%d"},
    {"univ date and time", "univ", LOCI_sDateTime, u"%Y-%m-%d %H:%M:%S"},
    {"univ date separator", "univ", LOCI_sDate, u"-"},
    {"German date format", "de_DE", LOCI_sShortDate, u"%d.%m.%Y"},
    {"German date separator", "de_DE", LOCI_sDate, u"."},
    {"German date and time", "de_DE", LOCI_sDateTime, u"%a %d %b %Y %H:%M:%S %Z"},
    {"univ Sunday first", "univ", LOCI_sDayName7, u"Sunday"},
    {"univ Saturday last", "univ", LOCI_sDayName7 + 6, u"Saturday"},
    {"univ abbreviated Monday", "univ", LOCI_sAbbrevDayName7 + 1, u"Mon"},
    {"univ January", "univ", LOCI_sMonthName1, u"January"},
    {"univ abbreviated December", "univ", LOCI_sAbbrevMonthName1 + 11, u"Dec"},
    {"German March", "de_DE", LOCI_sMonthName1 + 2, u"März"},
    {"German March in Latin-1", "de_DE.ISO-8859-1", LOCI_sMonthName1 + 2, u"März"},
    {"univ AM", "univ", LOCI_s1159, u"AM"},
    {"US PM", "en_US", LOCI_s2359, u"PM"},
    {"German decimal point", "de_DE", LOCI_sDecimal, u","},
    {"French thousands", "fr_FR", LOCI_sThousand, u"\u202F"},
    {"Latin-1 code set", "de_DE.ISO-8859-1", LOCI_sCodeSet, u"ISO-8859-1"},
    {"Japanese era", "ja_JP", LOCI_sEra, u"+:2:2020/01/01:+*:令和:%EC%Ey年"},
};

class LocaleItemTest : public LocaleObjectTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(LocaleItemTest, AnswersTheItem)
{
    const ItemCase& c = GetParam();
    ScopedLocale locale(c.locale);
    ASSERT_EQ(locale.result(), ULS_SUCCESS);
    UniChar* text = nullptr;
    ASSERT_EQ(UniQueryLocaleItem(locale.get(), c.item, &text), ULS_SUCCESS);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Text(text), c.text);
    UniFreeMem(text);
}

INSTANTIATE_TEST_SUITE_P(Rows, LocaleItemTest, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return unitest::RowName(info.param.row); });

TEST_F(LocaleObjectTest, UnknownItemsAndObjectsFail)
{
    ScopedLocale locale("de_DE");
    for (LocaleItem item : {0, -1, 50, 54, 60, 65, 1000}) {
        UniChar* text = reinterpret_cast<UniChar*>(this);
        EXPECT_EQ(UniQueryLocaleItem(locale.get(), item, &text), ULS_INVALID) << item;
        EXPECT_EQ(text, nullptr);
    }
    UniChar* text = reinterpret_cast<UniChar*>(this);
    EXPECT_EQ(UniQueryLocaleItem(nullptr, LOCI_sTimeFormat, &text), ULS_BADOBJECT);
    EXPECT_EQ(text, nullptr);
    EXPECT_NE(UniQueryLocaleItem(locale.get(), LOCI_sTimeFormat, nullptr), ULS_SUCCESS);
}

// Collation as glibc's locales order names: "Å" among the A's in English,
// after "Z" in Swedish; "univ" orders by character.
TEST_F(LocaleObjectTest, StringsCollateAsTheLocaleOrdersThem)
{
    struct Row {
        const char* name;
        const char* locale;
        std::u16string a, b;
        int sign;  // of UniStrcoll(a, b)
    } rows[] = {
        {"English: A and Å alike before the next letter", "en_US.UTF-8", u"Åland", u"Albania", -1},
        {"English: Å before Z", "en_US.UTF-8", u"Åland", u"Zimbabwe", -1},
        {"English: letters before case", "en_US.UTF-8", u"Curaçao", u"curry", -1},
        {"English: small before capital", "en_US.UTF-8", u"cuba", u"Cuba", -1},
        {"Swedish: Å after Z", "sv_SE.UTF-8", u"Åland", u"Zimbabwe", 1},
        {"universal: by character", "univ", u"Åland", u"Zimbabwe", 1},
        {"universal: capitals first", "univ", u"Zimbabwe", u"cuba", -1},
        {"equal texts", "en_US.UTF-8", u"Cuba", u"Cuba", 0},
        {"a character beyond UCS-2, as a pair", "en_US.UTF-8", u"a\U0001D400", u"a", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScopedLocale locale(r.locale);
        ASSERT_EQ(locale.result(), ULS_SUCCESS);
        const int order = UniStrcoll(locale.get(), Ucs(r.a).data(), Ucs(r.b).data());
        EXPECT_EQ((order > 0) - (order < 0), r.sign);
    }
}

TEST_F(LocaleObjectTest, CollationWithoutALocaleObjectComparesCodeUnits)
{
    const auto a = Ucs(u"Åland"), z = Ucs(u"Zimbabwe");
    EXPECT_GT(UniStrcoll(nullptr, a.data(), z.data()), 0);
    EXPECT_LT(UniStrcoll(reinterpret_cast<LocaleObject>(this), z.data(), a.data()), 0);
    EXPECT_EQ(UniStrcoll(nullptr, nullptr, Ucs(u"").data()), 0) << "null reads as empty";
}

}  // namespace
