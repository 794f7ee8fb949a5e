// The list box: where items go, how they are found and read, what the owner
// hears when the selection changes, and handles that stay with their items.
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ListFixture.h"

namespace {

using namespace listtest;

constexpr HMODULE LIST_MODULE = 0x5A;
constexpr ULONG IDD_LISTS = 1;
constexpr ULONG IDC_LIST = 210;    // with a horizontal scroll bar
constexpr ULONG IDC_NARROW = 220;  // without

const RESDLGITEM listItems[] = {
    {WC_LISTBOX, "", IDC_LIST, 9, 27, 149, 69, LS_HORZSCROLL | LS_NOADJUSTPOS | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_LISTBOX, "", IDC_NARROW, 170, 27, 60, 69, LS_NOADJUSTPOS | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "OK", DID_OK, 9, 4, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, nullptr},
};
const RESDIALOG listDialogs[] = {
    {IDD_LISTS, "Lists", 10, 10, 245, 100, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, "9.WarpSans", 850, listItems,
     sizeof listItems / sizeof listItems[0]},
};
const RESMODULE listModule = {nullptr, 0, nullptr, 0, nullptr, 0, listDialogs, 1, nullptr, 0, nullptr, 0};

class ListBox : public ListDialog {
protected:
    ListBox() : ListDialog(LIST_MODULE, listModule, IDD_LISTS) {}

    HWND list = NULLHANDLE;

    void SetUp() override
    {
        ListDialog::SetUp();
        list = WinWindowFromID(dlg, IDC_LIST);
        ASSERT_TRUE(list);
    }

    QListView* view() const { return dynamic_cast<QListView*>(pmwin::widgetOf(list)); }

    LONG insert(LONG where, PCSZ text) const { return ListDialog::insert(list, where, text); }
    void fill(const std::vector<const char*>& texts) const { ListDialog::fill(list, texts); }
    LONG count() const { return ListDialog::count(list); }
    std::string text(LONG index) const { return itemText(list, index); }
    BOOL select(LONG index, BOOL on = TRUE) const { return ListDialog::select(list, index, on); }
    LONG selection() const { return ListDialog::selection(list); }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (LONG i = 0; i < count(); ++i) all.push_back(text(i));
        return all;
    }

    ULONG handle(LONG index) const { return LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(index), MPVOID)); }

    std::vector<ULONG> handles() const
    {
        std::vector<ULONG> all;
        for (LONG i = 0; i < count(); ++i) all.push_back(handle(i));
        return all;
    }

    BOOL setHandle(LONG index, ULONG h) const
    {
        return LONGFROMMR(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(index), MPFROMLONG(h)));
    }

    // Moves an item as the settings page does: out, in again, handle back.
    void move(LONG from, LONG to) const
    {
        const std::string moved = text(from);
        const ULONG h = handle(from);
        WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(from), MPVOID);
        ASSERT_EQ(insert(to, moved.c_str()), to);
        setHandle(to, h);
    }

    // The virtual keys of the WM_CHARs that reached the dialog, Alt itself left out.
    std::vector<USHORT> cursorKeysTyped() const
    {
        std::vector<USHORT> vks;
        for (MPARAM mp2 : typed)
            if (SHORT2FROMMP(mp2) != VK_ALT) vks.push_back(SHORT2FROMMP(mp2));
        return vks;
    }

    QPoint itemCentre(LONG index) const { return view()->visualRect(view()->model()->index(index, 0)).center(); }
};

TEST_F(ListBox, ItemsGoWhereTheInsertionSays)
{
    struct Step {
        LONG where;
        const char* text;
        LONG index;  // what LM_INSERTITEM answers
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> order;
    };
    const Row rows[] = {
        {"at the end, in the order given",
         {{LIT_END, "Tokyo", 0}, {LIT_END, "Berlin", 1}, {LIT_END, "Accra", 2}},
         {"Tokyo", "Berlin", "Accra"}},
        {"sorted ascending, capitals aside",
         {{LIT_SORTASCENDING, "berlin", 0}, {LIT_SORTASCENDING, "Tokyo", 1}, {LIT_SORTASCENDING, "Accra", 0},
          {LIT_SORTASCENDING, "Z\xC3\xBCrich", 3}},
         {"Accra", "berlin", "Tokyo", "Z\xC3\xBCrich"}},
        {"sorted, texts that differ only in case: capitals first",
         {{LIT_SORTASCENDING, "en_us", 0}, {LIT_SORTASCENDING, "EN_US", 0}},
         {"EN_US", "en_us"}},
        {"sorted descending",
         {{LIT_SORTDESCENDING, "Accra", 0}, {LIT_SORTDESCENDING, "Tokyo", 0}, {LIT_SORTDESCENDING, "berlin", 1}},
         {"Tokyo", "berlin", "Accra"}},
        {"at an index",
         {{LIT_END, "a", 0}, {LIT_END, "c", 1}, {1, "b", 1}, {0, "start", 0}},
         {"start", "a", "b", "c"}},
        {"an index past the end appends", {{LIT_END, "a", 0}, {7, "b", 1}}, {"a", "b"}},
        {"an empty text is an item", {{LIT_END, "", 0}, {LIT_END, "x", 1}}, {"", "x"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
        for (const Step& step : row.steps) EXPECT_EQ(insert(step.where, step.text), step.index) << step.text;
        EXPECT_EQ(texts(), row.order);
    }
}

// A sorted fill in any order comes out in order, each text where the
// insertion answered, and equal texts stay in the order they came (the
// handles tell them apart).
TEST_F(ListBox, SortedFillsKeepEqualTextsInTheirOrder)
{
    struct Row {
        const char* name;
        LONG where;
        std::vector<const char*> given;
        std::vector<std::string> order;
        std::vector<ULONG> handles;  // the positions in `given`, from 1
    };
    const Row rows[] = {
        {"ascending, equal texts",
         LIT_SORTASCENDING,
         {"Paris", "Accra", "Paris", "Tokyo", "Accra", "Paris"},
         {"Accra", "Accra", "Paris", "Paris", "Paris", "Tokyo"},
         {2, 5, 1, 3, 6, 4}},
        {"descending, equal texts",
         LIT_SORTDESCENDING,
         {"Paris", "Accra", "Paris", "Tokyo", "Accra"},
         {"Tokyo", "Paris", "Paris", "Accra", "Accra"},
         {4, 1, 3, 2, 5}},
        {"ascending, equal but for case: capitals first, then as they came",
         LIT_SORTASCENDING,
         {"lima", "Lima", "lima", "LIMA"},
         {"LIMA", "Lima", "lima", "lima"},
         {4, 2, 1, 3}},
        {"ascending, given in order and in reverse",
         LIT_SORTASCENDING,
         {"a", "b", "c", "f", "e", "d"},
         {"a", "b", "c", "d", "e", "f"},
         {1, 2, 3, 6, 5, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
        for (size_t i = 0; i < row.given.size(); ++i) {
            const LONG at = insert(row.where, row.given[i]);
            ASSERT_GE(at, 0);
            EXPECT_EQ(text(at), row.given[i]);
            setHandle(at, ULONG(i + 1));
        }
        EXPECT_EQ(texts(), row.order);
        EXPECT_EQ(handles(), row.handles);
    }
}

// As many items as a list holds, scrambled, every name twice: the fill
// the zone dialog makes for a huge country.
TEST_F(ListBox, AFullSortedFillIsInOrder)
{
    constexpr unsigned kItems = 0x7FFF;
    std::vector<std::string> expected;
    for (unsigned i = 0; i < kItems; ++i) {
        const unsigned k = (i * 2654435761u) % kItems;  // each k once
        char name[32];
        std::snprintf(name, sizeof name, "Zone/%05u", k / 2);
        ASSERT_GE(insert(LIT_SORTASCENDING, name), 0) << i;
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(insert(LIT_SORTASCENDING, "Zone/one more"), LIT_MEMERROR);
}

TEST_F(ListBox, InsertionWithoutTextOrWithAnUnknownCodeFails)
{
    fill({"one"});
    struct Row {
        const char* name;
        LONG where;
        PCSZ text;
    };
    const Row rows[] = {
        {"no text", LIT_END, nullptr},
        {"no text, sorted", LIT_SORTASCENDING, nullptr},
        {"a code below LIT_SORTDESCENDING", -4, "two"},
        {"far below", -300, "two"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(insert(row.where, row.text), LIT_ERROR);
        EXPECT_EQ(count(), 1);
    }
}

TEST_F(ListBox, SearchFindsPrefixesSubstringsAndWholeTexts)
{
    fill({"Paris", "paris", "Parisian", "Berlin (CET-1CEST)", "Z\xC3\xBCrich", "Tokyo"});
    struct Row {
        const char* name;
        USHORT cmd;
        LONG after;
        const char* text;
        LONG found;
    };
    const Row rows[] = {
        {"prefix, case aside", LSS_PREFIX, LIT_FIRST, "par", 0},
        {"prefix, case-sensitive", LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "par", 1},
        {"prefix longer than every item", LSS_PREFIX, LIT_FIRST, "Parisians", LIT_NONE},
        {"whole text, case aside", 0, LIT_FIRST, "PARIS", 0},
        {"whole text, case-sensitive", LSS_CASESENSITIVE, LIT_FIRST, "paris", 1},
        {"whole text: a prefix is not enough", 0, LIT_FIRST, "Pari", LIT_NONE},
        {"whole text: the longer item", 0, LIT_FIRST, "parisian", 2},
        {"substring", LSS_SUBSTRING, LIT_FIRST, "cet", 3},
        {"substring, case-sensitive", LSS_SUBSTRING | LSS_CASESENSITIVE, LIT_FIRST, "cet", LIT_NONE},
        {"case aside beyond ASCII", 0, LIT_FIRST, "Z\xC3\x9CRICH", 4},
        {"case-sensitive beyond ASCII", LSS_CASESENSITIVE, LIT_FIRST, "Z\xC3\x9CRICH", LIT_NONE},
        {"after an item", LSS_PREFIX, 0, "paris", 1},
        {"after the last match, on from the top", LSS_PREFIX, 2, "par", 0},
        {"the item searched after comes last", 0, 4, "z\xC3\xBCrich", 4},
        {"nothing matches", LSS_SUBSTRING, LIT_FIRST, "Lima", LIT_NONE},
        {"after an item that does not exist", LSS_PREFIX, 6, "par", LIT_ERROR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shortResult(WinSendMsg(list, LM_SEARCHSTRING, MPFROM2SHORT(row.cmd, row.after), MPFROMP(row.text))),
                  row.found);
    }
    WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
    EXPECT_EQ(shortResult(WinSendMsg(list, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, LIT_FIRST), MPFROMP(""))),
              LIT_NONE)
        << "an empty list";
}

TEST_F(ListBox, OwnerHearsOfEverySelectionChangeAndOnlyThen)
{
    struct Row {
        const char* name;
        std::vector<Action> actions;
        LONG selected;
        std::vector<LONG> told;  // the selection as each LN_SELECT found it
    };
    const Row rows[] = {
        {"the program selects an item", {{Op::Select, 2}}, 2, {2}},
        {"the same item again tells nothing", {{Op::Select, 2}, {Op::Select, 2}}, 2, {2}},
        {"another item: one notice for the change", {{Op::Select, 1}, {Op::Select, 3}}, 3, {1, 3}},
        {"LIT_NONE deselects", {{Op::Select, 2}, {Op::DeselectAll, 0}}, LIT_NONE, {2, LIT_NONE}},
        {"FALSE deselects the selected item", {{Op::Select, 2}, {Op::Deselect, 2}}, LIT_NONE, {2, LIT_NONE}},
        {"FALSE on another item changes nothing", {{Op::Select, 2}, {Op::Deselect, 1}}, 2, {2}},
        {"LIT_NONE with nothing selected", {{Op::DeselectAll, 0}}, LIT_NONE, {}},
        {"an item that does not exist", {{Op::Select, 9}}, LIT_NONE, {}},
        {"an item inserted above takes the selection along", {{Op::Select, 2}, {Op::InsertAtTop, 0}}, 3, {2}},
        {"deleting the selected item leaves none, quietly", {{Op::Select, 2}, {Op::Delete, 2}}, LIT_NONE, {2}},
        {"deleting another item keeps the selection", {{Op::Select, 2}, {Op::Delete, 0}}, 1, {2}},
        {"deleting all, quietly", {{Op::Select, 2}, {Op::DeleteAll, 0}}, LIT_NONE, {2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
        fill({"Accra", "Berlin", "Cairo", "Dakar"});
        seen.clear();
        for (const Action& a : row.actions) perform(list, a);
        EXPECT_EQ(selection(), row.selected);
        std::vector<LONG> told;
        for (const Notice& n : seen) {
            EXPECT_EQ(n.id, IDC_LIST);
            EXPECT_EQ(n.code, LN_SELECT);
            told.push_back(n.selection);
        }
        EXPECT_EQ(told, row.told);
    }
}

TEST_F(ListBox, SelectingAnswersWhetherTheItemExists)
{
    fill({"Accra", "Berlin"});
    EXPECT_TRUE(select(1));
    EXPECT_FALSE(select(2));
    EXPECT_FALSE(select(-2));
    EXPECT_TRUE(select(LIT_NONE, FALSE));
    EXPECT_EQ(selection(), LIT_NONE);
    select(1);
    EXPECT_EQ(shortResult(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0), MPVOID)), 1) << "after item 0";
    EXPECT_EQ(shortResult(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(1), MPVOID)), LIT_NONE) << "after item 1";
    EXPECT_EQ(shortResult(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_CURSOR), MPVOID)), 1)
        << "the cursor went with the selection";
}

TEST_F(ListBox, TheUsersChoiceIsTold)
{
    fill({"Accra", "Berlin", "Cairo"});
    QListView* v = view();
    ASSERT_TRUE(v);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, itemCentre(1));
    ASSERT_EQ(noticesOf(LN_SELECT).size(), 1u) << "a click";
    EXPECT_EQ(noticesOf(LN_SELECT).back().selection, 1);

    QTest::keyClick(v, Qt::Key_Down);
    ASSERT_EQ(noticesOf(LN_SELECT).size(), 2u) << "the cursor key";
    EXPECT_EQ(noticesOf(LN_SELECT).back().selection, 2);

    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(5, v->viewport()->height() - 3));
    EXPECT_EQ(noticesOf(LN_SELECT).size(), 2u) << "a click below the items";
    EXPECT_EQ(selection(), 2);

    QTest::keyClick(v, Qt::Key_B);
    EXPECT_EQ(selection(), 1) << "typing a letter jumps to the item it begins";
    EXPECT_EQ(noticesOf(LN_SELECT).size(), 3u);
}

TEST_F(ListBox, EnterAndDoubleClickAreToldAndStayInTheList)
{
    fill({"Accra", "Berlin"});
    QListView* v = view();
    ASSERT_TRUE(v);
    WinSetFocus(HWND_DESKTOP, list);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(noticesOf(LN_ENTER).size(), 1u);
    pumpUntil([] { return false; }, 5);
    EXPECT_TRUE(pressed.empty()) << "Enter in a list does not press the default button";
    EXPECT_TRUE(WinIsWindowVisible(dlg));

    // The desktop's order: a click, then the second press as a double click.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, itemCentre(1));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, itemCentre(1));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, itemCentre(1));
    EXPECT_EQ(noticesOf(LN_ENTER).size(), 2u);
    EXPECT_EQ(selection(), 1);
}

TEST_F(ListBox, HandlesStayWithTheirItemsThroughMoves)
{
    using Move = std::pair<LONG, LONG>;
    struct Row {
        const char* name;
        std::vector<Move> moves;
        std::vector<std::string> order;
        std::vector<ULONG> handles;
    };
    const Row rows[] = {
        {"up by one", {{2, 1}}, {"Tokyo", "Accra", "Paris", "Lima"}, {10, 12, 11, 13}},
        {"last to the top", {{3, 0}}, {"Lima", "Tokyo", "Paris", "Accra"}, {13, 10, 11, 12}},
        {"down by one", {{0, 1}}, {"Paris", "Tokyo", "Accra", "Lima"}, {11, 10, 12, 13}},
        {"first to the bottom", {{0, 3}}, {"Paris", "Accra", "Lima", "Tokyo"}, {11, 12, 13, 10}},
        {"down and up again", {{1, 2}, {2, 1}}, {"Tokyo", "Paris", "Accra", "Lima"}, {10, 11, 12, 13}},
        {"the whole list turned round", {{3, 0}, {3, 1}, {3, 2}}, {"Lima", "Accra", "Paris", "Tokyo"}, {13, 12, 11, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
        fill({"Tokyo", "Paris", "Accra", "Lima"});
        for (LONG i = 0; i < 4; ++i) ASSERT_TRUE(setHandle(i, ULONG(10 + i)));
        for (const Move& m : row.moves) move(m.first, m.second);
        EXPECT_EQ(texts(), row.order);
        EXPECT_EQ(handles(), row.handles);
    }
}

TEST_F(ListBox, HandlesBelongToItemsNotPositions)
{
    fill({"Tokyo", "Paris", "Accra"});
    for (LONG i = 0; i < 3; ++i) setHandle(i, ULONG(10 + i));

    EXPECT_EQ(shortResult(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0), MPVOID)), 2) << "items left";
    EXPECT_EQ(handles(), (std::vector<ULONG>{11, 12})) << "after deleting the first";

    insert(1, "Lima");
    EXPECT_EQ(handles(), (std::vector<ULONG>{11, 0, 12})) << "a new item starts with 0";

    WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), MPVOID);
    insert(1, "Cairo");
    EXPECT_EQ(handle(1), 0u) << "an item does not inherit the handle of the one deleted before it";

    insert(LIT_SORTASCENDING, "Berlin");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Berlin", "Paris", "Cairo", "Accra"}));
    EXPECT_EQ(handles(), (std::vector<ULONG>{0, 11, 0, 12})) << "a sorted insertion moves the others";

    ASSERT_TRUE(LONGFROMMR(WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("Paris, France"))));
    EXPECT_EQ(text(1), "Paris, France");
    EXPECT_EQ(handle(1), 11u) << "a new text keeps the handle";

    ASSERT_TRUE(setHandle(3, 0xFFFFFFFF));
    EXPECT_EQ(handle(3), 0xFFFFFFFFu) << "all 32 bits";
    static char held[] = "an item's own text";
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(2), MPFROMP(held))));
    EXPECT_EQ(PVOIDFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(2), MPVOID)), held)
        << "a handle holds a whole address";
    EXPECT_FALSE(setHandle(4, 1)) << "no such item";
    EXPECT_EQ(handle(4), 0u);

    WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
    insert(LIT_END, "Tokyo");
    EXPECT_EQ(handle(0), 0u) << "after LM_DELETEALL";
}

TEST_F(ListBox, TextQueriesStopAtTheBufferAndAtCharacters)
{
    struct Row {
        const char* name;
        const char* item;
        USHORT cchMax;
        const char* copied;
    };
    const Row rows[] = {
        {"room for all", "Z\xC3\xBCrich", 64, "Z\xC3\xBCrich"},
        {"exactly enough", "Z\xC3\xBCrich", 8, "Z\xC3\xBCrich"},
        {"one short cuts the last letter", "Z\xC3\xBCrich", 7, "Z\xC3\xBCric"},
        {"a cut inside a letter leaves it out", "Z\xC3\xBCrich", 3, "Z"},
        {"a cut after the letter keeps it", "Z\xC3\xBCrich", 4, "Z\xC3\xBC"},
        {"a four-byte character does not fit in three", "\xF0\x9F\x98\x80x", 4, ""},
        {"a four-byte character fits in four", "\xF0\x9F\x98\x80x", 5, "\xF0\x9F\x98\x80"},
        {"room for the terminator only", "Z\xC3\xBCrich", 1, ""},
        {"bytes that are not UTF-8 are cut at the limit", "\x80\x80\x80\x80\x80", 3, "\x80\x80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
        insert(LIT_END, row.item);
        CHAR buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        const LONG length = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, row.cchMax), MPFROMP(buffer)));
        EXPECT_STREQ(buffer, row.copied);
        EXPECT_EQ(length, LONG(std::strlen(row.copied)));
        EXPECT_EQ(shortResult(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0), MPVOID)),
                  LONG(std::strlen(row.item)))
            << "the length is the whole text's";
    }

    CHAR untouched[4] = "abc";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, 0), MPFROMP(untouched))), 0u);
    EXPECT_STREQ(untouched, "abc") << "a buffer of size 0 is not written";
    CHAR missing[8] = "abc";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(5, sizeof missing), MPFROMP(missing))), 0u);
    EXPECT_STREQ(missing, "") << "no such item";
    EXPECT_EQ(shortResult(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(5), MPVOID)), LIT_ERROR);
}

TEST_F(ListBox, LongItemsScrollSidewaysOnlyWithTheHorizontalScrollStyle)
{
    const char* longText = "A description of a clock far wider than any list box (CET-1CEST,M3.5.0,M10.5.0/3)";
    const HWND narrow = WinWindowFromID(dlg, IDC_NARROW);
    insert(LIT_END, "UTC");
    insert(LIT_END, longText);
    WinSendMsg(narrow, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(longText));
    auto* wide = view();
    auto* cut = dynamic_cast<QListView*>(pmwin::widgetOf(narrow));
    ASSERT_TRUE(wide && cut);
    pumpUntil([&] { return wide->horizontalScrollBar()->isVisible(); });
    EXPECT_TRUE(wide->horizontalScrollBar()->isVisible());
    const int textWidth = wide->fontMetrics().horizontalAdvance(QString::fromUtf8(longText));
    EXPECT_GE(wide->horizontalScrollBar()->maximum() + wide->viewport()->width(), textWidth)
        << "the scroll bar reaches the end of the longest item, not the first";
    EXPECT_FALSE(cut->horizontalScrollBar()->isVisible());
}

TEST_F(ListBox, ColoursComeFromPresentationParameters)
{
    fill({"Accra"});
    LONG yellow = 0x00FFFF00;
    LONG navy = 0x00000080;
    ASSERT_TRUE(WinSetPresParam(list, PP_BACKGROUNDCOLOR, sizeof yellow, &yellow));
    ASSERT_TRUE(WinSetPresParam(list, PP_FOREGROUNDCOLOR, sizeof navy, &navy));
    QListView* v = view();
    const QImage image = v->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 4), QColor(255, 255, 0)) << "below the items";
    EXPECT_EQ(v->palette().color(QPalette::Text), QColor(0, 0, 0x80));
}

TEST_F(ListBox, AFullListRefusesMoreItems)
{
    // Indices are signed 16-bit values: item 32767 would have none.
    for (LONG i = 0; i < 0x7FFF; ++i) ASSERT_EQ(insert(LIT_END, "clock"), i);
    EXPECT_EQ(insert(LIT_END, "one more"), LIT_MEMERROR);
    EXPECT_EQ(insert(LIT_SORTASCENDING, "one more"), LIT_MEMERROR);
    EXPECT_EQ(count(), 0x7FFF);
    EXPECT_EQ(text(0x7FFE), "clock");
}

TEST_F(ListBox, AltWithACursorKeyGoesOnToTheDialog)
{
    fill({"Accra", "Berlin", "Cairo"});
    select(1);
    seen.clear();
    QTest::keyClick(view(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(view(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(selection(), 1) << "the list itself does not move";
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(cursorKeysTyped(), (std::vector<USHORT>{VK_DOWN, VK_UP}));

    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(selection(), 2) << "without Alt the cursor key is the list's";
    EXPECT_EQ(cursorKeysTyped().size(), 2u);
}

// Button 1 goes down on one item, the pointer moves to another, the button
// comes up there.
TEST_F(ListBox, AMovableItemIsDraggedToAnotherPlace)
{
    struct Row {
        const char* name;
        bool movable;
        LONG from, to;
        std::vector<std::string> order;
        std::vector<ULONG> handles;
        LONG selected;
    } rows[] = {
        {"down past two items", true, 0, 2, {"Berlin", "Cairo", "Accra", "Dakar"}, {1, 2, 0, 3}, 2},
        {"up to the top", true, 3, 0, {"Dakar", "Accra", "Berlin", "Cairo"}, {3, 0, 1, 2}, 0},
        {"onto itself", true, 1, 1, {"Accra", "Berlin", "Cairo", "Dakar"}, {0, 1, 2, 3}, 1},
        {"a list whose items are not movable", false, 0, 2, {"Accra", "Berlin", "Cairo", "Dakar"}, {0, 1, 2, 3}, 2},
    };
    for (const Row& r : rows) {
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
        fill({"Accra", "Berlin", "Cairo", "Dakar"});
        for (LONG i = 0; i < 4; ++i) setHandle(i, ULONG(i));
        ASSERT_TRUE(WinSetListItemsMovable(list, r.movable)) << r.name;
        seen.clear();
        QWidget* port = view()->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, itemCentre(r.from));
        QTest::mouseMove(port, itemCentre(r.to));
        QTest::mouseRelease(port, Qt::LeftButton, {}, itemCentre(r.to));
        EXPECT_EQ(texts(), r.order) << r.name;
        EXPECT_EQ(handles(), r.handles) << r.name << ": each item keeps its handle";
        EXPECT_EQ(selection(), r.selected) << r.name;
        ASSERT_FALSE(noticesOf(LN_SELECT).empty()) << r.name;
        EXPECT_EQ(noticesOf(LN_SELECT).back().selection, r.selected) << r.name << ": the owner was told";
    }
    EXPECT_FALSE(WinSetListItemsMovable(dlg, TRUE)) << "a dialog is no list box";
}

}  // namespace
