// Alt and a letter does one thing in a dialog or a menu: no two mnemonics of
// one template, one menu, one message box or one notebook (its frame, its
// pages, its tabs and its buttons together) are the same letter, and every
// menu item has one.
#include <QWidget>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ClockPropsFixture.h"
#include "dialogs/ProgramSettings.h"
#include "platform/win/MessageBoxText.h"
#include "platform/win/WinCore.h"

namespace {

using namespace propstest;

// The letter after PM's "~" (lower case), or "" when the text has none;
// "~~" is a tilde of the text.
std::string MnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~') continue;
        if (text[i + 1] == '~') {
            ++i;
            continue;
        }
        return std::string(1, char(std::tolower(static_cast<unsigned char>(text[i + 1]))));
    }
    return "";
}

// "Alt+x: "A" and "B"" for each letter that more than one text takes.
std::vector<std::string> Clashes(const std::vector<std::string>& texts)
{
    std::map<std::string, std::vector<std::string>> byLetter;
    for (const std::string& t : texts)
        if (const std::string m = MnemonicOf(t); !m.empty()) byLetter[m].push_back(t);
    std::vector<std::string> clashes;
    for (const auto& [letter, owners] : byLetter) {
        if (owners.size() < 2) continue;
        std::string line = "Alt+" + letter + ":";
        for (const std::string& o : owners) line += " \"" + o + "\"";
        clashes.push_back(line);
    }
    return clashes;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(Mnemonics, NoTwoInOneTemplateAreTheSame)
{
    for (ULONG i = 0; i < ProgramResources.cDialogs; ++i) {
        const RESDIALOG& dlg = ProgramResources.dialogs[i];
        std::vector<std::string> texts;
        for (ULONG j = 0; j < dlg.cItems; ++j)
            if (dlg.items[j].pszText) texts.push_back(dlg.items[j].pszText);
        EXPECT_EQ(Joined(Clashes(texts)), "") << "template " << dlg.id;
    }
}

void ExpectMenuMnemonics(const RESMENUITEM* items, ULONG count, const std::string& where)
{
    std::vector<std::string> texts;
    for (ULONG i = 0; i < count; ++i) {
        const RESMENUITEM& item = items[i];
        if (item.afStyle & MIS_SEPARATOR) continue;
        const std::string text = item.text ? item.text : "";
        texts.push_back(text);
        EXPECT_NE(MnemonicOf(text), "") << where << ": \"" << text << "\" has no mnemonic";
        if (item.afStyle & MIS_SUBMENU) ExpectMenuMnemonics(item.submenu, item.cSubmenu, where + " > " + text);
    }
    EXPECT_EQ(Joined(Clashes(texts)), "") << where;
}

TEST(Mnemonics, EveryMenuItemHasOneAndNoTwoInOneMenuAreTheSame)
{
    for (ULONG i = 0; i < ProgramResources.cMenus; ++i) {
        const RESMENU& menu = ProgramResources.menus[i];
        ExpectMenuMnemonics(menu.items, menu.cItems, "menu " + std::to_string(menu.id));
    }
}

TEST(Mnemonics, NoTwoButtonsOfAMessageBoxAreTheSame)
{
    for (ULONG buttons = MB_OK; buttons <= MB_ENTERCANCEL; ++buttons) {
        std::vector<std::string> texts;
        for (const pmwin::BoxButton& b : pmwin::boxButtonsOf(buttons)) texts.push_back(b.text);
        EXPECT_EQ(Joined(Clashes(texts)), "") << "buttons " << buttons;
    }
}

// Every text the open notebook shows: its controls on every page, its
// common buttons and its tabs.
std::vector<std::string> NotebookTexts(HWND dlg)
{
    std::vector<std::string> texts;
    for (const QWidget* w : pmwin::widgetOf(dlg)->findChildren<QWidget*>()) {
        const HWND h = pmwin::windowOf(w);
        if (!h || pmwin::widgetOf(h) != w) continue;
        CHAR sz[256] = "";
        WinQueryWindowText(h, sizeof sz, sz);
        if (*sz) texts.push_back(sz);
    }
    const HWND book = WinWindowFromID(dlg, IDC_NOTEBOOK);
    ULONG page = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_FIRST, 0)));
    for (int n = 0; page && page != ULONG(BOOKERR_INVALID_PARAMETERS) && n < 16; ++n) {
        CHAR sz[64] = "";
        BOOKTEXT q{sz, sizeof sz};
        WinSendMsg(book, BKM_QUERYTABTEXT, MPFROMLONG(page), MPFROMP(&q));
        texts.push_back(sz);
        page = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPFROMLONG(page), MPFROM2SHORT(BKA_NEXT, 0)));
    }
    return texts;
}

class NotebookMnemonics : public ClockPropsFixture {};

TEST_F(NotebookMnemonics, NoTwoInOneNotebookAreTheSame)
{
    AddPanel(Record("UTC0", u"Somewhere"));
    struct Case {
        const char* name;
        std::function<void()> open;
        size_t tabs;
    } cases[] = {
        {"program settings", [this] { EditProgramSettings(client); }, 1},
        {"clock properties", [this] { EditClockProperties(client, 0); }, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        user = [&texts](HWND dlg) {
            texts = NotebookTexts(dlg);
            PressButton(dlg, DID_CANCEL);
        };
        c.open();
        size_t withMnemonic = 0;
        for (const std::string& t : texts) withMnemonic += !MnemonicOf(t).empty();
        EXPECT_GE(withMnemonic, c.tabs) << c.name << ": the tabs were read";
        EXPECT_EQ(Joined(Clashes(texts)), "") << c.name;
    }
}

}  // namespace
