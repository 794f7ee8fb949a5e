// The combo box: its list answers the list messages, the owner hears of every
// new selection (the program's too) while the entry already shows it, typed
// letters jump to items, and only the entry at the top of its rectangle takes
// the pointer.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

#include "ListFixture.h"

namespace {

using namespace listtest;

constexpr HMODULE COMBO_MODULE = 0x5B;
constexpr ULONG IDD_COMBOS = 1;
constexpr ULONG IDC_BENEATH = 300;  // a button under the list part of IDC_STYLE's rectangle
constexpr ULONG IDC_STYLE = 311;    // drop-down list, 39 units high
constexpr ULONG IDC_LOCALE = 309;   // drop-down list, 109 units high
constexpr ULONG IDC_EDIT = 320;     // entry field with a list

const RESDLGITEM comboItems[] = {
    {WC_BUTTON, "Beneath", IDC_BENEATH, 62, 47, 40, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_COMBOBOX, "", IDC_STYLE, 62, 45, 86, 39, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_COMBOBOX, "", IDC_LOCALE, 160, 3, 49, 109, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_COMBOBOX, "start", IDC_EDIT, 4, 3, 50, 60, CBS_DROPDOWN | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "OK", DID_OK, 4, 90, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, nullptr},
};
const RESDIALOG comboDialogs[] = {
    {IDD_COMBOS, "Combos", 10, 10, 220, 120, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, "9.WarpSans", 850, comboItems,
     sizeof comboItems / sizeof comboItems[0]},
};
const RESMODULE comboModule = {nullptr, 0, nullptr, 0, nullptr, 0, comboDialogs, 1, nullptr, 0, nullptr, 0};

const std::vector<const char*> styleLabels = {"System default", "Locale default", "Locale alternative",
                                              "Custom string"};

class ComboBox : public ListDialog {
protected:
    ComboBox() : ListDialog(COMBO_MODULE, comboModule, IDD_COMBOS) {}

    HWND combo = NULLHANDLE;
    int keyInterval = 0;

    void SetUp() override
    {
        // Typed letters add up to one search for as long as the test runs.
        keyInterval = QGuiApplication::styleHints()->keyboardInputInterval();
        QGuiApplication::styleHints()->setKeyboardInputInterval(3600 * 1000);
        ListDialog::SetUp();
        combo = WinWindowFromID(dlg, IDC_STYLE);
        ASSERT_TRUE(combo);
    }

    void TearDown() override
    {
        ListDialog::TearDown();
        QGuiApplication::styleHints()->setKeyboardInputInterval(keyInterval);
    }

    static QComboBox* box(HWND hwnd)
    {
        QWidget* w = pmwin::widgetOf(hwnd);
        return w ? w->findChild<QComboBox*>() : nullptr;
    }

    BOOL select(LONG index, BOOL on = TRUE) const { return ListDialog::select(combo, index, on); }
};

TEST_F(ComboBox, ListMessagesActOnTheDropDownList)
{
    const HWND locales = WinWindowFromID(dlg, IDC_LOCALE);
    fill(locales, {"en_US", "de_DE", "POSIX", "C", "fr_FR"}, LIT_SORTASCENDING);
    EXPECT_EQ(shortResult(WinSendMsg(locales, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 5);
    const char* sorted[] = {"C", "de_DE", "en_US", "fr_FR", "POSIX"};
    for (LONG i = 0; i < 5; ++i) {
        CHAR text[16] = "";
        WinSendMsg(locales, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
        EXPECT_STREQ(text, sorted[i]) << i;
    }
    EXPECT_EQ(shortResult(WinSendMsg(locales, LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), MPFROMP("EN_us"))), 2)
        << "whole text, case aside";
    EXPECT_EQ(shortResult(WinSendMsg(locales, LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), MPFROMP("en"))), LIT_NONE);
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(locales, LM_SETITEMHANDLE, MPFROMSHORT(2), MPFROMLONG(7))));
    WinSendMsg(locales, LM_DELETEITEM, MPFROMSHORT(0), MPVOID);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(locales, LM_QUERYITEMHANDLE, MPFROMSHORT(1), MPVOID)), 7u)
        << "the handle went up with en_US";
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(locales, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE))));
    EXPECT_EQ(selection(locales), 1);
    EXPECT_EQ(windowText(locales), "en_US") << "the window text is the selected item's";
}

TEST_F(ComboBox, NothingIsSelectedUntilSomeoneSelects)
{
    fill(combo, styleLabels);
    EXPECT_EQ(selection(combo), LIT_NONE);
    EXPECT_EQ(windowText(combo), "");
    EXPECT_EQ(box(combo)->currentIndex(), -1) << "the entry shows nothing";
    EXPECT_TRUE(seen.empty()) << "filling the list tells nothing";
}

TEST_F(ComboBox, OwnerHearsOfEveryNewSelectionWithTheEntryAlreadyShowingIt)
{
    struct Told {
        LONG selection;
        std::string text;
        bool operator==(const Told&) const = default;
    };
    struct Row {
        const char* name;
        std::vector<Action> actions;
        LONG selected;
        std::vector<Told> told;  // at each CBN_EFCHANGE
    };
    const Row rows[] = {
        {"the program selects an item", {{Op::Select, 2}}, 2, {{2, "Locale alternative"}}},
        {"the same item again tells nothing", {{Op::Select, 2}, {Op::Select, 2}}, 2, {{2, "Locale alternative"}}},
        {"another item", {{Op::Select, 0}, {Op::Select, 3}}, 3, {{0, "System default"}, {3, "Custom string"}}},
        {"LIT_NONE empties the entry", {{Op::Select, 1}, {Op::DeselectAll, 0}}, LIT_NONE,
         {{1, "Locale default"}, {LIT_NONE, ""}}},
        {"FALSE on the selected item", {{Op::Select, 1}, {Op::Deselect, 1}}, LIT_NONE,
         {{1, "Locale default"}, {LIT_NONE, ""}}},
        {"FALSE on another item changes nothing", {{Op::Select, 1}, {Op::Deselect, 2}}, 1, {{1, "Locale default"}}},
        {"LIT_NONE with nothing selected", {{Op::DeselectAll, 0}}, LIT_NONE, {}},
        {"an item that does not exist", {{Op::Select, 4}}, LIT_NONE, {}},
        {"an item inserted above takes the selection along", {{Op::Select, 1}, {Op::InsertAtTop, 0}}, 2,
         {{1, "Locale default"}}},
        {"deleting the selected item leaves none, quietly", {{Op::Select, 1}, {Op::Delete, 1}}, LIT_NONE,
         {{1, "Locale default"}}},
        {"deleting another item keeps the selection", {{Op::Select, 2}, {Op::Delete, 0}}, 1,
         {{2, "Locale alternative"}}},
        {"deleting all, quietly", {{Op::Select, 2}, {Op::DeleteAll, 0}}, LIT_NONE, {{2, "Locale alternative"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(combo, LM_DELETEALL, MPVOID, MPVOID);
        fill(combo, styleLabels);
        seen.clear();
        for (const Action& a : row.actions) perform(combo, a);
        EXPECT_EQ(selection(combo), row.selected);
        CHAR selectedText[64] = "";
        if (row.selected != LIT_NONE)
            WinSendMsg(combo, LM_QUERYITEMTEXT, MPFROM2SHORT(row.selected, sizeof selectedText), MPFROMP(selectedText));
        EXPECT_EQ(windowText(combo), selectedText);
        std::vector<Told> told;
        std::vector<USHORT> codes;
        for (const Notice& n : seen) {
            EXPECT_EQ(n.id, IDC_STYLE);
            codes.push_back(n.code);
            if (n.code == CBN_EFCHANGE) told.push_back({n.selection, n.text});
        }
        EXPECT_EQ(told, row.told);
        std::vector<USHORT> pairs;
        for (size_t i = 0; i < row.told.size(); ++i) pairs.insert(pairs.end(), {CBN_EFCHANGE, CBN_LBSELECT});
        EXPECT_EQ(codes, pairs) << "each change: the entry's, then the list's";
    }
}

TEST_F(ComboBox, TypedLettersJumpToTheItemTheyBegin)
{
    const HWND locales = WinWindowFromID(dlg, IDC_LOCALE);
    fill(locales, {"C", "de_DE", "en_GB", "en_US", "fr_FR"});
    QComboBox* b = box(locales);
    ASSERT_TRUE(b);
    WinSetFocus(HWND_DESKTOP, locales);

    QTest::keyClicks(b, "en_u");
    EXPECT_EQ(selection(locales), 3);
    const std::vector<Notice> told = noticesOf(CBN_EFCHANGE);
    ASSERT_EQ(told.size(), 2u) << "en_GB at 'e', en_US at 'u'; 'n' and '_' match en_GB still";
    EXPECT_EQ(told[0].text, "en_GB");
    EXPECT_EQ(told[1].text, "en_US");

    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_EQ(selection(locales), 4) << "the cursor key takes the next item";
    EXPECT_EQ(noticesOf(CBN_EFCHANGE).back().text, "fr_FR");
    EXPECT_EQ(noticesOf(CBN_LBSELECT).size(), 3u);
}

// Keys that a test types as the keyboard does reach the box inside the
// control, so several letters find the item they begin.
TEST_F(ComboBox, SimulatedKeysReachTheDropDownList)
{
    const HWND locales = WinWindowFromID(dlg, IDC_LOCALE);
    fill(locales, {"C", "de_DE", "en_GB", "en_US", "fr_FR"});
    WinSetFocus(HWND_DESKTOP, locales);
    for (char c : std::string("en_u")) ASSERT_TRUE(WinSimulateKey(dlg, 0, 0, USHORT(c)));
    EXPECT_EQ(selection(locales), 3);
}

// A long list drops inside the control's rectangle and scrolls there, as
// PM's does, instead of growing over the screen.
TEST_F(ComboBox, ALongListDropsWithinTheControlsRectangle)
{
    const HWND locales = WinWindowFromID(dlg, IDC_LOCALE);
    std::vector<std::string> names;
    for (int i = 0; i < 80; ++i) names.push_back("Country " + std::to_string(100 + i));
    std::vector<const char*> texts;
    for (const std::string& n : names) texts.push_back(n.c_str());
    fill(locales, texts);
    QWidget* control = pmwin::widgetOf(locales);
    ASSERT_TRUE(control && box(locales));
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(locales, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID)));
    const QWidget* popup = box(locales)->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(popup->height(), control->height());
    WinSendMsg(locales, CBM_SHOWLIST, MPFROMSHORT(FALSE), MPVOID);
}

// The dropped list shows its items whole: as wide as the widest, never
// narrower than the box, and within the screen however wide an item is.
TEST_F(ComboBox, TheDroppedListIsAsWideAsItsWidestItemWithinTheScreen)
{
    const HWND locales = WinWindowFromID(dlg, IDC_LOCALE);
    QWidget* control = pmwin::widgetOf(locales);
    ASSERT_TRUE(control && box(locales));
    QAbstractItemView* list = box(locales)->view();
    const QRect screen = control->screen()->availableGeometry();
    struct Row {
        const char* name;
        std::vector<const char*> items;
        bool widened;
    };
    const std::string endless(400, 'W');
    const Row rows[] = {
        {"short items: the box's width", {"C", "en_US"}, false},
        {"a long item", {"C", "de_DE.ISO-8859-1", "fa_IR.UTF-8 (Persian, Iran)"}, true},
        {"many long items, with a scroll bar", std::vector<const char*>(60, "ja_JP.UTF-8 (Japanese, Japan)"), true},
        {"an item wider than the screen", {"C", endless.c_str()}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(locales, LM_DELETEALL, MPVOID, MPVOID);
        fill(locales, row.items);
        ASSERT_TRUE(LONGFROMMR(WinSendMsg(locales, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID)));
        const QWidget* popup = list->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_GE(popup->width(), control->width());
        EXPECT_EQ(popup->width() > control->width(), row.widened);
        EXPECT_TRUE(screen.contains(popup->geometry())) << "on the screen";
        if (popup->width() < screen.width()) {
            EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0)) << "no item is cut";
        }
        WinSendMsg(locales, CBM_SHOWLIST, MPFROMSHORT(FALSE), MPVOID);
    }
}

// A closed drop-down list shows as much of its choice as fits; a choice cut
// there is told whole by the tooltip, and only then.
TEST_F(ComboBox, AChoiceTooWideForTheClosedBoxIsToldByItsTooltip)
{
    const HWND locales = WinWindowFromID(dlg, IDC_LOCALE);
    QComboBox* b = box(locales);
    ASSERT_TRUE(b);
    fill(locales, {"C", "de_DE.ISO-8859-1"});
    EXPECT_EQ(b->toolTip(), QString()) << "nothing chosen";
    ListDialog::select(locales, 1);
    EXPECT_EQ(b->toolTip(), QStringLiteral("de_DE.ISO-8859-1"));
    ListDialog::select(locales, 0);
    EXPECT_EQ(b->toolTip(), QString()) << "a choice that fits";

    WinSendMsg(locales, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("en_US.UTF-8 (English)"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("en_US.UTF-8 (English)")) << "the chosen item's text changed";
    WinSendMsg(locales, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("C"));
    EXPECT_EQ(b->toolTip(), QString());

    const char large[] = "40.WarpSans";
    ASSERT_TRUE(WinSetPresParam(locales, PP_FONTNAMESIZE, sizeof large, const_cast<char*>(large)));
    ListDialog::select(locales, 0);
    WinSendMsg(locales, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("POSIX"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("POSIX")) << "in a font too large for the box";
}

TEST_F(ComboBox, EnterInADropDownListPressesTheDefaultButton)
{
    fill(combo, styleLabels);
    WinSetFocus(HWND_DESKTOP, combo);
    QTest::keyClick(box(combo), Qt::Key_Return);
    EXPECT_EQ(pressed, std::vector<USHORT>{DID_OK});
}

TEST_F(ComboBox, TheEntrySitsAtTheTopAndTheListsPartLetsThePointerThrough)
{
    QWidget* control = pmwin::widgetOf(combo);
    QComboBox* b = box(combo);
    ASSERT_TRUE(control && b);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(combo, &swp));
    EXPECT_EQ(swp.cy, control->height()) << "the window is the whole rectangle";
    EXPECT_EQ(b->geometry().top(), 0);
    EXPECT_EQ(b->width(), control->width());
    EXPECT_LT(b->height(), control->height() / 2);

    QWidget* dialog = pmwin::widgetOf(dlg);
    QWidget* beneath = pmwin::widgetOf(WinWindowFromID(dlg, IDC_BENEATH));
    const QPoint inEntry = control->mapTo(dialog, b->geometry().center());
    const QPoint inList = beneath->mapTo(dialog, beneath->rect().center());
    ASSERT_TRUE(control->geometry().contains(inList)) << "the button lies under the list's part";
    EXPECT_EQ(dialog->childAt(inList), beneath);
    QWidget* hit = dialog->childAt(inEntry);
    EXPECT_TRUE(hit == b || b->isAncestorOf(hit));

    const QComboBox* tall = box(WinWindowFromID(dlg, IDC_LOCALE));
    EXPECT_GT(tall->maxVisibleItems(), b->maxVisibleItems()) << "a taller rectangle drops a longer list";
    EXPECT_GE(b->maxVisibleItems(), 1);
}

TEST_F(ComboBox, WindowTextIsCutAtACharacter)
{
    fill(combo, {"Z\xC3\xBCrich"});
    select(0);
    CHAR three[3] = "";
    EXPECT_EQ(WinQueryWindowText(combo, sizeof three, three), 1);
    EXPECT_STREQ(three, "Z");
    EXPECT_EQ(WinQueryWindowTextLength(combo), 7);
}

TEST_F(ComboBox, SettingTheTextOfADropDownListSelectsThatItem)
{
    fill(combo, styleLabels);
    ASSERT_TRUE(WinSetWindowText(combo, "Custom string"));
    EXPECT_EQ(selection(combo), 3);
    ASSERT_EQ(noticesOf(CBN_EFCHANGE).size(), 1u);
    ASSERT_TRUE(WinSetWindowText(combo, "custom"));
    EXPECT_EQ(selection(combo), LIT_NONE) << "no item has exactly that text";
    EXPECT_EQ(windowText(combo), "");
}

TEST_F(ComboBox, AnEntryFieldTellsOfTypingAndKeepsWhatIsTyped)
{
    const HWND edit = WinWindowFromID(dlg, IDC_EDIT);
    fill(edit, {"Accra", "Berlin"});
    EXPECT_EQ(windowText(edit), "start") << "the template's text";
    EXPECT_EQ(selection(edit), LIT_NONE);
    QComboBox* b = box(edit);
    ASSERT_TRUE(b && b->lineEdit());
    WinSetFocus(HWND_DESKTOP, edit);
    b->lineEdit()->selectAll();
    QTest::keyClicks(b->lineEdit(), "Lima");
    EXPECT_EQ(windowText(edit), "Lima");
    EXPECT_EQ(noticesOf(CBN_EFCHANGE).size(), 4u) << "one per letter";
    EXPECT_TRUE(noticesOf(CBN_LBSELECT).empty());

    QTest::keyClick(b->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(shortResult(WinSendMsg(edit, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 2) << "Enter adds no item";
    EXPECT_EQ(pressed, std::vector<USHORT>{DID_OK});

    seen.clear();
    WinSendMsg(edit, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(windowText(edit), "Berlin");
    ASSERT_EQ(noticesOf(CBN_EFCHANGE).size(), 1u);
    EXPECT_EQ(noticesOf(CBN_EFCHANGE)[0].text, "Berlin");
    EXPECT_EQ(noticesOf(CBN_LBSELECT).size(), 1u);

    WinSendMsg(edit, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("Abuja"));
    EXPECT_EQ(windowText(edit), "Berlin") << "inserting leaves the entry alone";
    ASSERT_TRUE(WinSetWindowText(edit, "Cairo"));
    EXPECT_EQ(windowText(edit), "Cairo");
}

TEST_F(ComboBox, TheListDropsOnRequest)
{
    fill(combo, styleLabels);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(combo, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(combo, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(FALSE), MPVOID);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(combo, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
}

TEST_F(ComboBox, ALargerFontGivesATallerEntryThatStillTakesThePointerAlone)
{
    QWidget* control = pmwin::widgetOf(combo);
    QComboBox* b = box(combo);
    const int before = b->height();
    const char font[] = "20.WarpSans";
    ASSERT_TRUE(WinSetPresParam(combo, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
    EXPECT_EQ(b->font().pointSize(), 20);
    EXPECT_GT(b->height(), before);
    EXPECT_EQ(control->mask().boundingRect(), b->geometry()) << "the pointer finds the whole entry and nothing below";
}

TEST_F(ComboBox, TheEntryTakesTheFocusForTheControl)
{
    fill(combo, styleLabels);
    QWidget* frame = pmwin::widgetOf(dlg);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, combo));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), combo);
    EXPECT_EQ(frame->focusWidget(), box(combo));

    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_OK)));
    box(combo)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), combo) << "the user's click on the entry";
}

}  // namespace
