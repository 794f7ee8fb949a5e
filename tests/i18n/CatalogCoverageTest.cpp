// Every text the program shows from its resources has an entry in the
// catalogs' template: each string of the string table (its plural form
// too), each title and text of a dialog template that has words, each menu
// item. A text added without its marker would stay English in every
// language; the template's own currency is checked against extraction
// elsewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "resources/Resources.h"

namespace {

// A catalog's entries: the context and "\004" before the text where it
// has one, as the program's markers write them, mapped to the plural form.
using Entries = std::map<std::string, std::string>;

// Takes one quoted line of a catalog ("...\n"), returns its text.
std::string Unquoted(const std::string& line)
{
    const size_t open = line.find('"'), close = line.rfind('"');
    std::string text;
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        switch (line[++i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        default: text += line[i]; break;
        }
    }
    return text;
}

// Entries are parted by empty lines, as xgettext writes them.
Entries ReadTemplate(const char* path)
{
    std::ifstream in(path);
    Entries entries;
    std::string line, context, id, plural, *field = nullptr;
    auto finish = [&] {
        if (!id.empty()) entries[context.empty() ? id : context + '\004' + id] = plural;
        context.clear(), id.clear(), plural.clear(), field = nullptr;
    };
    while (std::getline(in, line)) {
        if (line.empty())
            finish();
        else if (line.rfind("msgctxt ", 0) == 0)
            field = &context;
        else if (line.rfind("msgid_plural ", 0) == 0)
            field = &plural;
        else if (line.rfind("msgid ", 0) == 0)
            field = &id;
        else if (line.rfind("msgstr", 0) == 0)
            field = nullptr;
        else if (line[0] != '"')
            continue;
        if (field) *field += Unquoted(line);
    }
    finish();
    return entries;
}

bool HasWords(PCSZ psz)
{
    for (; psz && *psz; ++psz)
        if ((*psz >= 'A' && *psz <= 'Z') || (*psz >= 'a' && *psz <= 'z')) return true;
    return false;
}

class CatalogCoverage : public ::testing::Test {
protected:
    const Entries entries = ReadTemplate(HORAVELD_POT);

    void ExpectEntry(PCSZ pszText, const std::string& where)
    {
        if (!HasWords(pszText) || pszText[0] == '#') return;  // "#5" is an icon, "%" no language
        EXPECT_TRUE(entries.count(pszText)) << where << ": \"" << pszText << "\" is not in the template";
    }

    void ExpectMenu(const RESMENUITEM* items, ULONG cItems)
    {
        for (ULONG i = 0; i < cItems; ++i) {
            if (items[i].text) ExpectEntry(items[i].text, "menu item " + std::to_string(items[i].id));
            if (items[i].submenu) ExpectMenu(items[i].submenu, items[i].cSubmenu);
        }
    }
};

TEST_F(CatalogCoverage, TheTemplateIsRead)
{
    // A template this test cannot read would let every check below pass.
    ASSERT_GT(entries.size(), ProgramResources.cStrings);
    EXPECT_TRUE(entries.count("font\004Style:")) << "with its context";
    EXPECT_EQ(entries.at("%d hour"), "%d hours") << "with its plural";
}

TEST_F(CatalogCoverage, EveryStringOfTheStringTable)
{
    for (ULONG i = 0; i < ProgramResources.cStrings; ++i) {
        const RESSTRING& str = ProgramResources.strings[i];
        const std::string where = "string " + std::to_string(str.id);
        ASSERT_TRUE(str.text) << where;
        ASSERT_TRUE(entries.count(str.text)) << where << ": \"" << str.text << "\" is not in the template";
        EXPECT_EQ(entries.at(str.text), str.plural ? str.plural : "") << where << ": its plural form";
    }
}

TEST_F(CatalogCoverage, EveryTextOfEveryDialogTemplate)
{
    for (ULONG d = 0; d < ProgramResources.cDialogs; ++d) {
        const RESDIALOG& dlg = ProgramResources.dialogs[d];
        const std::string where = "template " + std::to_string(dlg.id);
        ExpectEntry(dlg.pszTitle, where + " title");
        for (ULONG i = 0; i < dlg.cItems; ++i)
            ExpectEntry(dlg.items[i].pszText, where + ", control " + std::to_string(dlg.items[i].id));
    }
}

TEST_F(CatalogCoverage, EveryMenuItem)
{
    ASSERT_GT(ProgramResources.cMenus, 0u);
    for (ULONG m = 0; m < ProgramResources.cMenus; ++m)
        ExpectMenu(ProgramResources.menus[m].items, ProgramResources.menus[m].cItems);
}

}  // namespace
