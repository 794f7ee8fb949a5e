// PM_Default_National answered from the LC_TIME conventions of a locale,
// directly and through HINI_USERPROFILE.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/prf/PrfFixture.h"
#include "tests/support/RequireLocale.h"
#include "tests/support/ScopedEnv.h"

namespace {

constexpr const char* kNational = "PM_Default_National";
constexpr const char* kKeys[] = {"iTime", "s1159", "s2359", "sTime", "iDate", "sDate"};

// A value as the profile stores it: the text with its NUL; nullptr: absent.
std::optional<std::string> Stored(const char* text)
{
    if (!text) return std::nullopt;
    return std::string(text) + '\0';
}

struct NationalValues {
    const char* iTime;
    const char* s1159;
    const char* s2359;
    const char* sTime;
    const char* iDate;
    const char* sDate;

    const char* Of(const std::string& key) const
    {
        if (key == "iTime") return iTime;
        if (key == "s1159") return s1159;
        if (key == "s2359") return s2359;
        if (key == "sTime") return sTime;
        if (key == "iDate") return iDate;
        return sDate;
    }
};

struct LocaleRow {
    const char* name;
    const char* locale;
    NationalValues values;
};

const LocaleRow kLocaleRows[] = {
    // 12-hour: T_FMT is %r, written out as %I:%M:%S %p; month first
    {"english US", "en_US.UTF-8", {"0", "AM", "PM", ":", "0", "/"}},
    // 24-hour %T, no AM/PM texts, %d.%m.%Y
    {"german", "de_DE.UTF-8", {"1", nullptr, nullptr, ":", "1", "."}},
    // %T and %d/%m/%Y
    {"french", "fr_FR.UTF-8", {"1", nullptr, nullptr, ":", "1", "/"}},
    // %H:%M:%S and %Y-%m-%d
    {"swedish", "sv_SE.UTF-8", {"1", nullptr, nullptr, ":", "2", "-"}},
    // %H時%M分%S秒 and %Y年%m月%d日: units, not separators, stand between the
    // fields, so the separators are ":" and "/"
    {"japanese", "ja_JP.UTF-8", {"1", "午前", "午後", ":", "2", "/"}},
    // %H시 %M분 %S초 and %Y년 %m월 %d일: units and a space
    {"korean", "ko_KR.UTF-8", {"1", "오전", "오후", ":", "2", "/"}},
    // %d/%m/%Ey: the era year still counts as the year
    {"thai", "th_TH.UTF-8", {"1", "AM", "PM", ":", "1", "/"}},
    // %H:%M:%S and %m/%d/%y
    {"C", "C", {"1", "AM", "PM", ":", "0", "/"}},
};

class NationalProvider : public ::testing::Test {
protected:
    // The locale variables of a test, put back after it.
    ScopedEnv lcCtype{"LC_CTYPE", nullptr};
    ScopedEnv lcAll{"LC_ALL", nullptr};
    ScopedEnv lcTime{"LC_TIME", nullptr};
    ScopedEnv lang{"LANG", "C.UTF-8"};

    void UseEnvironment(const char* lcAllValue, const char* lcTimeValue, const char* langValue)
    {
        lcAll.Set(lcAllValue);
        lcTime.Set(lcTimeValue);
        lang.Set(langValue);
    }

    // Back to what a fresh process starts with, for the cases that follow.
    void TearDown() override
    {
        PrfSetUserProfileFile(nullptr);
        PrfSetUserProfileProvider(PrfNationalSettingsProvider(""));
    }

    static LONG UserInt(const char* key, LONG defaultValue)
    {
        return PrfQueryProfileInt(HINI_USERPROFILE, kNational, key, defaultValue);
    }

    static std::string UserText(const char* key, const char* defaultText)
    {
        char buffer[32];
        PrfQueryProfileString(HINI_USERPROFILE, kNational, key, defaultText, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(NationalProvider, AnswersEachKeyFromTheLocale)
{
    for (const LocaleRow& row : kLocaleRows) {
        RequireLocale(row.locale);
        const PrfUserValueProvider provider = PrfNationalSettingsProvider(row.locale);
        for (const char* key : kKeys)
            EXPECT_EQ(provider(kNational, key), Stored(row.values.Of(key))) << row.name << ", " << key;
    }
}

TEST_F(NationalProvider, UserProfileReadsItsValuesWithThePmRules)
{
    // The values arrive through PrfQueryProfileInt and -String like stored ones.
    RequireLocale("en_US.UTF-8");
    PrfSetUserProfileProvider(PrfNationalSettingsProvider("en_US.UTF-8"));
    EXPECT_EQ(UserInt("iTime", 7), 0);
    EXPECT_EQ(UserInt("iDate", 7), 0);
    EXPECT_EQ(UserText("s2359", "x"), "PM");
    ULONG size = 0;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, kNational, "s1159", &size));
    EXPECT_EQ(size, 3u) << "a text is stored with its NUL";

    RequireLocale("de_DE.UTF-8");
    PrfSetUserProfileProvider(PrfNationalSettingsProvider("de_DE.UTF-8"));
    EXPECT_EQ(UserText("s1159", "AM"), "AM") << "an absent key takes the caller's default";
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, kNational, "s1159", &size));
}

TEST_F(NationalProvider, KnowsNothingBeyondItsApplicationAndLocale)
{
    struct Row {
        const char* name;
        const char* locale;
        const char* app;
        const char* key;
    };
    const Row rows[] = {
        {"other application", "en_US.UTF-8", "PM_National", "iTime"},
        {"other key", "en_US.UTF-8", kNational, "iCountry"},
        {"key in another case", "en_US.UTF-8", kNational, "itime"},
        {"application in another case", "en_US.UTF-8", "pm_default_national", "iTime"},
        {"empty key", "en_US.UTF-8", kNational, ""},
        {"locale that does not load", "xx_XX.UTF-8", kNational, "iTime"},
    };
    RequireLocale("en_US.UTF-8");
    for (const Row& row : rows)
        EXPECT_EQ(PrfNationalSettingsProvider(row.locale)(row.app, row.key), std::nullopt) << row.name;

    const PrfUserValueProvider unloadable = PrfNationalSettingsProvider("xx_XX.UTF-8");
    for (const char* key : kKeys) EXPECT_EQ(unloadable(kNational, key), std::nullopt) << key;
}

TEST_F(NationalProvider, TextsAreInTheDisplayCodePage)
{
    // The display code page is the environment's LC_CTYPE, not the LC_TIME
    // locale's: texts it cannot hold are absent, the integers stay.
    struct Row {
        const char* name;
        const char* lang;
        NationalValues values;
    };
    const Row rows[] = {
        {"UTF-8 display", "C.UTF-8", {"1", "午前", "午後", ":", "2", "/"}},
        {"ASCII display", "C", {"1", nullptr, nullptr, ":", "2", "/"}},
        {"Latin-1 display", "de_DE.ISO-8859-1", {"1", nullptr, nullptr, ":", "2", "/"}},
    };
    RequireLocale("ja_JP.UTF-8");
    for (const Row& row : rows) {
        RequireLocale(row.lang);
        UseEnvironment(nullptr, "ja_JP.UTF-8", row.lang);
        const PrfUserValueProvider provider = PrfNationalSettingsProvider("");
        for (const char* key : kKeys)
            EXPECT_EQ(provider(kNational, key), Stored(row.values.Of(key))) << row.name << ", " << key;
    }
}

// ---------------------------------------------------------------------------
// The provider that the user profile takes by itself. These see it only in
// a fresh process, as ctest runs every case (not the whole binary at once).

TEST_F(NationalProvider, UserProfileFollowsTheEnvironmentWithoutSetup)
{
    struct Row {
        const char* name;
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        LONG iTime;
        LONG iDate;
    };
    const Row rows[] = {
        {"LANG alone", nullptr, nullptr, "en_US.UTF-8", 0, 0},
        {"LC_TIME over LANG", nullptr, "de_DE.UTF-8", "en_US.UTF-8", 1, 1},
        {"LC_ALL over LC_TIME", "ja_JP.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", 1, 2},
        {"nothing set: C", nullptr, nullptr, nullptr, 1, 0},
        {"unloadable: the defaults", nullptr, "xx_XX.UTF-8", nullptr, 99, 99},
    };
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"}) RequireLocale(locale);
    for (const Row& row : rows) {
        UseEnvironment(row.lcAll, row.lcTime, row.lang);
        EXPECT_EQ(UserInt("iTime", 99), row.iTime) << row.name;
        EXPECT_EQ(UserInt("iDate", 99), row.iDate) << row.name;
    }
}

TEST_F(NationalProvider, UserProfileProviderComesBackWhenTheFileGoes)
{
    RequireLocale("en_US.UTF-8");
    UseEnvironment(nullptr, "en_US.UTF-8", "C.UTF-8");
    prftest::ScratchDir dir;
    const std::string path = dir.File("user.ini");
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    PrfWriteProfileString(hini, kNational, "iTime", "1");
    ASSERT_TRUE(PrfCloseProfile(hini));

    ASSERT_TRUE(PrfSetUserProfileFile(path.c_str()));
    EXPECT_EQ(UserInt("iTime", 99), 1) << "the file answers";
    EXPECT_EQ(UserText("s1159", "none"), "none") << "a file answers alone";
    ASSERT_TRUE(PrfSetUserProfileFile(nullptr));
    EXPECT_EQ(UserInt("iTime", 99), 0) << "the locale answers again";
}

TEST_F(NationalProvider, SetProviderReplacesTheLocaleForGood)
{
    RequireLocale("en_US.UTF-8");
    UseEnvironment(nullptr, "en_US.UTF-8", "C.UTF-8");
    EXPECT_EQ(UserInt("iTime", 99), 0);
    PrfSetUserProfileProvider({});
    EXPECT_EQ(UserInt("iTime", 99), 99) << "a removed provider leaves the user profile empty";
    EXPECT_EQ(UserText("sTime", "-"), "-");
}

}  // namespace
