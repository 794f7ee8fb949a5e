// The program in German: its own loaders give the catalog's texts for the
// menu, a notebook page and the string table, the forms of a count by the
// catalog's plural rule, and the zone database in German; what gettext's
// rules leave English stays English.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/ZoneDatabase.h"
#include "platform/win/WinText.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"
#include "tests/support/PmSessionFixture.h"
#include "tests/support/RequireLocale.h"
#include "tests/support/ScopedEnv.h"
#include "timefmt/ZoneTexts.h"

namespace {

// The language the environment names, read again when it is set and when it
// is given back.
class Language {
public:
    Language(const char* language, const char* locale) : language_("LANGUAGE", language), locale_("LC_ALL", locale)
    {
        pmwin::rereadInterfaceLanguage();
    }

private:
    // Destroyed last, once the variables are given back.
    struct Reread {
        ~Reread() { pmwin::rereadInterfaceLanguage(); }
    } reread_;
    ScopedEnv language_, locale_;
};

std::string TextOf(HWND hwnd)
{
    CHAR sz[512] = "";
    WinQueryWindowText(hwnd, sizeof sz, sz);
    return sz;
}

std::vector<std::string> ChildTexts(HWND hwndDlg)
{
    std::vector<std::string> texts;
    for (HWND child = WinQueryWindow(hwndDlg, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT))
        if (const std::string text = TextOf(child); !text.empty()) texts.push_back(text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class Interface : public PmSessionFixture {
protected:
    void SetUp() override
    {
        WinBindModuleResources(NULLHANDLE, &ProgramResources);
        PmSessionFixture::SetUp();
    }
    void TearDown() override
    {
        PmSessionFixture::TearDown();
        WinBindModuleResources(NULLHANDLE, nullptr);
    }

    std::string MenuText(HWND menu, USHORT id)
    {
        CHAR sz[128] = "";
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof sz), MPFROMP(sz));
        return sz;
    }

    std::string String(ULONG id)
    {
        CHAR sz[CCH_STRING_MAX] = "";
        WinLoadString(hab, NULLHANDLE, id, sizeof sz, sz);
        return sz;
    }

    std::string Plural(ULONG id, ULONG count)
    {
        CHAR sz[CCH_STRING_MAX] = "";
        WinLoadPluralString(hab, NULLHANDLE, id, count, sizeof sz, sz);
        return sz;
    }

    static constexpr LONG CCH_STRING_MAX = 256;
};

class German : public Interface {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RequireLocale("de_DE.UTF-8"));
        language_.emplace("de", "de_DE.UTF-8");
        Interface::SetUp();
    }
    void TearDown() override
    {
        Interface::TearDown();
        language_.reset();
    }

    std::optional<Language> language_;
};

TEST_F(German, TheMenuWithItsMnemonicsAndKeys)
{
    const HWND menu = WinLoadMenu(HWND_DESKTOP, NULLHANDLE, IDM_POPUP);
    ASSERT_TRUE(menu);
    EXPECT_EQ(MenuText(menu, IDM_PROGRAMSETTINGS), "~Programmeinstellungen \xE2\x80\xA6");
    EXPECT_EQ(MenuText(menu, IDM_COPYTIMES), "~Zeiten kopieren\tStrg+C");
    EXPECT_EQ(MenuText(menu, IDM_EXIT), "~Beenden\tF3");
    EXPECT_EQ(MenuText(menu, IDM_GENERALHELP), "~Allgemeine Hilfe\tF1") << "the submenu's items too";
    WinDestroyWindow(menu);
}

TEST_F(German, ANotebookPageAndTheTextsOfOneWordInTwoPlaces)
{
    struct Row {
        ULONG idTemplate;
        std::vector<std::string> texts;
    } const rows[] = {
        {IDD_COMMONPAGE, {"Erscheinungsbild", "Titelleiste anzeigen", "Pixel", "Anordnung der Uhrenfelder"}},
        // "Style:" is a format's style on the one, a face's on the other.
        {IDD_CLOCKSETUP, {"Stil:", "Zeitzone:", "Zeitformat"}},
        {IDD_FONTDIALOG, {"Schriftstil:", "Vorschau", "Abbrechen"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.idTemplate);
        const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, row.idTemplate, nullptr);
        ASSERT_TRUE(dlg);
        const std::vector<std::string> texts = ChildTexts(dlg);
        for (const std::string& text : row.texts) EXPECT_TRUE(Has(texts, text)) << text;
        EXPECT_FALSE(Has(texts, "Style:")) << "no English left";
        WinDestroyWindow(dlg);
    }
}

TEST_F(German, StringsAndTheFormsOfACount)
{
    EXPECT_EQ(String(IDS_LANGUAGE), "DE");
    EXPECT_EQ(String(IDS_BUTTON_CANCEL), "Abbrechen");
    struct Row {
        ULONG count;
        const char* hours;
    } const rows[] = {{0, "%d Stunden"}, {1, "%d Stunde"}, {2, "%d Stunden"}, {21, "%d Stunden"}};
    for (const Row& row : rows) EXPECT_EQ(Plural(IDS_SPEAK_HOURS, row.count), row.hours) << row.count;
    EXPECT_EQ(Plural(IDS_BUTTON_CANCEL, 2), "Abbrechen") << "a string without plural forms loads as it is";

    CHAR sz[128];
    FormatSpokenLength(hab, 3600 + 60, sz, sizeof sz);
    EXPECT_STREQ(sz, "1 Stunde und 1 Minute");
    FormatSpokenLength(hab, 2 * 3600, sz, sizeof sz);
    EXPECT_STREQ(sz, "2 Stunden");
    FormatClockDifference(hab, -(5 * 3600 + 30 * 60), sz, sizeof sz);
    EXPECT_STREQ(sz,
                 "5 Std. 30 Min. zur\xC3\xBC"
                 "ck");
}

TEST_F(German, TheZoneDatabaseNamesTheCountriesInGerman)
{
    CHAR szFile[CCH_ZONEDBFILE] = "";
    const HINI hini = OpenZoneDatabase(hab, szFile, sizeof szFile);
    ASSERT_NE(hini, NULLHANDLE) << szFile;
    EXPECT_NE(std::string(szFile).find("ZONEINFO.DE"), std::string::npos) << szFile;
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, IDD_ZONEDIALOG, nullptr);
    ASSERT_TRUE(dlg);
    const HWND list = WinWindowFromID(dlg, IDC_COUNTRYLIST);
    UconvObject utf8 = nullptr;
    ASSERT_EQ(UniCreateUconvObject(u"IBM-1208", &utf8), ULS_SUCCESS);
    EXPECT_TRUE(ListCountries(hini, list, utf8, utf8));
    std::vector<std::string> countries;
    const LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i) {
        CHAR sz[128] = "";
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof sz), MPFROMP(sz));
        countries.push_back(sz);
    }
    EXPECT_TRUE(Has(countries, "Deutschland"));
    EXPECT_TRUE(Has(countries, "Vereinigtes K\xC3\xB6nigreich"));
    EXPECT_FALSE(Has(countries, "Germany"));
    EmptyZoneList(list);
    UniFreeUconvObject(utf8);
    WinDestroyWindow(dlg);
    PrfCloseProfile(hini);
}

// Where gettext gives the program's own texts, the interface stays English.
TEST_F(Interface, EnglishWhereNoCatalogApplies)
{
    ASSERT_NO_FATAL_FAILURE(RequireLocale("de_DE.UTF-8"));
    struct Row {
        const char* name;
        const char* language;  // LANGUAGE
        const char* locale;    // LC_ALL
    } const rows[] = {
        {"LANGUAGE is ignored under the C locale", "de", "C"},
        {"a language without a catalog", "xx", "de_DE.UTF-8"},
        {"English asked for", "en", "de_DE.UTF-8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Language language(row.language, row.locale);
        EXPECT_EQ(String(IDS_BUTTON_CANCEL), "Cancel");
        EXPECT_EQ(String(IDS_LANGUAGE), "EN");
        EXPECT_EQ(Plural(IDS_SPEAK_HOURS, 1), "%d hour");
        EXPECT_EQ(Plural(IDS_SPEAK_HOURS, 0), "%d hours");
    }
}

TEST(InterfaceLanguages, InGettextsOrder)
{
    ASSERT_NO_FATAL_FAILURE(RequireLocale("de_DE.UTF-8"));
    struct Row {
        const char* name;
        const char* language;  // LANGUAGE
        const char* locale;    // LC_ALL
        std::vector<std::string> languages;
    } const rows[] = {
        {"the locale's language", nullptr, "de_DE.UTF-8", {"de_DE", "de"}},
        {"an empty LANGUAGE counts as none", "", "de_DE.UTF-8", {"de_DE", "de"}},
        {"LANGUAGE's list in its order", "fr:de", "de_DE.UTF-8", {"fr", "de"}},
        {"a country's language before the language", "pt_BR:de", "de_DE.UTF-8", {"pt_BR", "pt", "de"}},
        {"none under the C locale", "de", "C", {}},
        {"none under POSIX", "de", "POSIX", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Language language(row.language, row.locale);
        EXPECT_EQ(pmwin::interfaceLanguages(), row.languages);
    }
}

}  // namespace
