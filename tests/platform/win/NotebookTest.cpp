// The notebook control: pages in the order asked for, their windows sized to
// the page area and shown while on top, tab texts with mnemonics, the common
// buttons telling the top page, Ctrl+PageUp/PageDown.
#include <QAccessible>
#include <QLabel>

#include "NotebookFixture.h"

namespace {

using namespace booktest;

// Each row inserts pages 1, 2, 3 … in turn; a reference names the n-th page
// made (0: none). The result is the order of the made pages.
TEST_F(Notebook, PagesGoWhereTheOrderSays)
{
    struct Insertion {
        int ref;
        USHORT order;
    };
    struct Row {
        const char* name;
        std::vector<Insertion> steps;
        std::vector<int> order;
    } rows[] = {
        {"next into an empty book", {{0, BKA_NEXT}}, {1}},
        {"last, last, last", {{0, BKA_LAST}, {0, BKA_LAST}, {0, BKA_LAST}}, {1, 2, 3}},
        {"first goes before all", {{0, BKA_LAST}, {0, BKA_LAST}, {0, BKA_FIRST}}, {3, 1, 2}},
        {"next after a page in the middle", {{0, BKA_LAST}, {0, BKA_LAST}, {1, BKA_NEXT}}, {1, 3, 2}},
        {"previous before a page", {{0, BKA_LAST}, {0, BKA_LAST}, {2, BKA_PREV}}, {1, 3, 2}},
        {"the two notebooks of the program", {{0, BKA_NEXT}, {0, BKA_LAST}}, {1, 2}},
    };
    for (const Row& r : rows) {
        OpenEmpty();
        std::vector<ULONG> made;
        for (const Insertion& s : r.steps) {
            const ULONG id = Insert(s.ref ? made[size_t(s.ref - 1)] : 0, s.order);
            ASSERT_NE(id, 0u) << r.name;
            made.push_back(id);
        }
        std::vector<ULONG> expected;
        for (int n : r.order) expected.push_back(made[size_t(n - 1)]);
        EXPECT_EQ(Order(), expected) << r.name;
        EXPECT_EQ(ULONG(Tabs()->count()), expected.size()) << r.name;
        EXPECT_EQ(TopPage(), made.front()) << r.name << ": the first page made stays on top";
        WinDestroyWindow(dlg);
        dlg = NULLHANDLE;
    }
}

TEST_F(Notebook, InsertionsWithoutAPlaceAreRefusedWithPageIdZero)
{
    OpenEmpty();
    const ULONG first = Insert(0, BKA_LAST);
    ASSERT_NE(first, 0u);
    struct Row {
        const char* name;
        ULONG ref;
        USHORT order;
    } rows[] = {
        {"next to no page while pages exist", 0, BKA_NEXT},
        {"previous to a page that does not exist", first + 100, BKA_PREV},
        {"next to a page that does not exist", first + 100, BKA_NEXT},
        {"no order at all", first, 0},
        {"an order that is no order", first, BKA_TOP},
    };
    for (const Row& r : rows) EXPECT_EQ(Insert(r.ref, r.order), 0u) << r.name;
    EXPECT_EQ(Order(), std::vector<ULONG>{first}) << "nothing was inserted";
}

TEST_F(Notebook, MessagesForAPageThatDoesNotExistFail)
{
    OpenEmpty();
    const ULONG id = Insert(0, BKA_LAST);
    for (ULONG bad : {ULONG(0), id + 7}) {
        const std::string name = "page id " + std::to_string(bad);
        EXPECT_FALSE(WinSendMsg(nb, BKM_SETTABTEXT, MPFROMLONG(bad), MPFROMP("x"))) << name;
        EXPECT_FALSE(WinSendMsg(nb, BKM_SETPAGEWINDOWHWND, MPFROMLONG(bad), MPFROMHWND(dlg))) << name;
        EXPECT_FALSE(WinSendMsg(nb, BKM_SETSTATUSLINETEXT, MPFROMLONG(bad), MPFROMP("x"))) << name;
        EXPECT_FALSE(WinSendMsg(nb, BKM_TURNTOPAGE, MPFROMLONG(bad), 0)) << name;
        EXPECT_EQ(LONG(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(bad), 0))), BOOKERR_INVALID_PARAMETERS)
            << name;
    }
}

TEST_F(Notebook, APageAnswersTheWindowItWasGiven)
{
    Open();
    const HWND first = PageWindow(state.firstPage);
    const HWND second = PageWindow(state.secondPage);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(WinWindowFromID(first, IDC_FIRSTCHECK)) << "the first page is template 200";
    EXPECT_TRUE(WinWindowFromID(second, IDC_SECONDCHECK)) << "the second page is template 300";
    EXPECT_EQ(WinQueryWindow(first, QW_PARENT), nb);

    const ULONG bare = Insert(0, BKA_LAST);
    EXPECT_EQ(PageWindow(bare), NULLHANDLE) << "a page without a window answers 0, not an error";
}

TEST_F(Notebook, TabTextsShowTheirMnemonics)
{
    OpenEmpty();
    const ULONG id = Insert(0, BKA_LAST);
    struct Row {
        const char* name;
        const char* pm;
        const char* shown;
    } rows[] = {
        {"a mnemonic first", "~Common", "&Common"},
        {"a mnemonic inside", "C~lock Setup", "C&lock Setup"},
        {"an ampersand is no mnemonic", "Time & date", "Time && date"},
        {"a doubled tilde is a tilde", "~~x", "~x"},
        {"no mnemonic", "Appearance", "Appearance"},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(WinSendMsg(nb, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(r.pm))) << r.name;
        EXPECT_EQ(Tabs()->tabText(0).toStdString(), r.shown) << r.name;
        CHAR buf[64] = "";
        BOOKTEXT q{buf, sizeof buf};
        WinSendMsg(nb, BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&q));
        EXPECT_STREQ(buf, r.pm) << r.name << ": PM's own text is kept";
    }
}

TEST_F(Notebook, AnAltMnemonicTurnsToItsPage)
{
    Open();
    Activate();
    QTest::keyClick(pmwin::widgetOf(PageWindow(state.firstPage)), Qt::Key_L, Qt::AltModifier);
    pumpUntil([this] { return TopPage() == state.secondPage; });
    EXPECT_EQ(TopPage(), state.secondPage);
    ASSERT_EQ(state.turns.size(), 1u);
    EXPECT_EQ(state.turns[0].hwndBook, nb);
    EXPECT_EQ(state.turns[0].ulPageIdCur, state.firstPage);
    EXPECT_EQ(state.turns[0].ulPageIdNew, state.secondPage);
}

TEST_F(Notebook, ControlPageKeysTurnThePagesRoundTheBook)
{
    struct Row {
        const char* name;
        bool startOnSecond;
        Qt::Key key;
        bool endOnSecond;
    } rows[] = {
        {"page down to the next page", false, Qt::Key_PageDown, true},
        {"page up to the previous page", true, Qt::Key_PageUp, false},
        {"page down from the last page to the first", true, Qt::Key_PageDown, false},
        {"page up from the first page to the last", false, Qt::Key_PageUp, true},
    };
    for (const Row& r : rows) {
        Open();
        Activate();
        if (r.startOnSecond) WinSendMsg(nb, BKM_TURNTOPAGE, MPFROMLONG(state.secondPage), 0);
        state.turns.clear();
        const ULONG start = TopPage();
        const ULONG want = r.endOnSecond ? state.secondPage : state.firstPage;
        QWidget* focus = pmwin::widgetOf(WinWindowFromID(PageWindow(r.startOnSecond ? state.secondPage : state.firstPage), r.startOnSecond ? IDC_SECONDCHECK : IDC_FIRSTCHECK));
        focus->setFocus();
        QTest::keyClick(focus, r.key, Qt::ControlModifier);
        EXPECT_EQ(TopPage(), want) << r.name;
        ASSERT_EQ(state.turns.size(), 1u) << r.name;
        EXPECT_EQ(state.turns[0].ulPageIdCur, start) << r.name;
        EXPECT_EQ(state.turns[0].ulPageIdNew, want) << r.name;
        const ULONG wantCheck = r.endOnSecond ? IDC_SECONDCHECK : IDC_FIRSTCHECK;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(PageWindow(TopPage()), wantCheck)) << r.name << ": focus into the page";
        WinDestroyWindow(dlg);
        dlg = NULLHANDLE;
    }
}

TEST_F(Notebook, OnlyTheTopPageIsShownAndItFillsThePageArea)
{
    Open();
    const HWND first = PageWindow(state.firstPage);
    const HWND second = PageWindow(state.secondPage);
    EXPECT_TRUE(WinIsWindowVisible(first));
    EXPECT_FALSE(WinIsWindowVisible(second));

    RECTL book{}, page{}, tabs{};
    WinQueryWindowRect(nb, &book);
    SWP swp{};
    WinQueryWindowPos(first, &swp);
    page = {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    const QRect tabRect = Tabs()->geometry();
    tabs = {0, book.yTop - tabRect.height(), book.xRight, book.yTop};
    SWP ok{};
    WinQueryWindowPos(WinWindowFromID(nb, DID_OK), &ok);
    EXPECT_GE(tabRect.height(), 22) << "tabs are at least as high as asked";
    EXPECT_GE(Tabs()->tabRect(0).width(), 75) << "tabs are at least as wide as asked";
    EXPECT_GT(page.xLeft, book.xLeft);
    EXPECT_LT(page.xRight, book.xRight);
    EXPECT_LE(page.yTop, tabs.yBottom) << "the page lies beneath the tabs";
    EXPECT_GE(page.yBottom, ok.y + ok.cy) << "and above the buttons";
    EXPECT_GT(page.xRight - page.xLeft, (book.xRight - book.xLeft) * 9 / 10) << "auto page size: the page is widened";

    // The notebook grows: the top page follows; turned, the other page takes
    // the same place.
    WinSetWindowPos(nb, HWND_TOP, 0, 0, book.xRight + 40, book.yTop + 30, SWP_SIZE);
    SWP grown{};
    WinQueryWindowPos(first, &grown);
    EXPECT_EQ(grown.cx, swp.cx + 40);
    EXPECT_EQ(grown.cy, swp.cy + 30);
    ASSERT_TRUE(WinSendMsg(nb, BKM_TURNTOPAGE, MPFROMLONG(state.secondPage), 0));
    EXPECT_FALSE(WinIsWindowVisible(first));
    EXPECT_TRUE(WinIsWindowVisible(second));
    SWP other{};
    WinQueryWindowPos(second, &other);
    EXPECT_EQ(QRect(other.x, other.y, other.cx, other.cy), QRect(grown.x, grown.y, grown.cx, grown.cy));
}

TEST_F(Notebook, APageWithoutAutoSizeKeepsItsOwnSize)
{
    OpenEmpty();
    const HWND page = WinLoadDlg(nb, nb, PageProc, BOOK_MODULE, IDD_SECOND, nullptr);
    SWP before{};
    WinQueryWindowPos(page, &before);
    const ULONG id = Insert(0, BKA_LAST);
    ASSERT_TRUE(WinSendMsg(nb, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(page)));
    SWP after{};
    WinQueryWindowPos(page, &after);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
    EXPECT_TRUE(WinIsWindowVisible(page));
}

TEST_F(Notebook, TheStatusLineShowsThePagesText)
{
    Open();
    ASSERT_TRUE(WinSendMsg(nb, BKM_SETSTATUSLINETEXT, MPFROMLONG(state.firstPage), MPFROMP("Now 14:05 JST")));
    ASSERT_TRUE(WinSendMsg(nb, BKM_SETSTATUSLINETEXT, MPFROMLONG(state.secondPage), MPFROMP("second")));
    auto shown = [this] {
        std::vector<std::string> texts;
        for (QLabel* l : pmwin::widgetOf(nb)->findChildren<QLabel*>())
            if (pmwin::windowOf(l) == nb && l->isVisibleTo(pmwin::widgetOf(nb)))  // not a page's static text
                texts.push_back(l->text().toStdString());
        return texts;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"Now 14:05 JST"});
    WinSendMsg(nb, BKM_TURNTOPAGE, MPFROMLONG(state.secondPage), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{"second"}) << "each page has its own line";
}

// The buttons tell the top page; the page passes OK and Cancel up through
// the notebook to the frame, whose default processing ends the dialog.
TEST_F(Notebook, TheCommonButtonsReachTheFrameThroughThePage)
{
    struct Row {
        const char* name;
        ULONG button;
        ULONG frameMsg;  // 0: the frame hears nothing
    } rows[] = {
        {"OK", DID_OK, WM_COMMAND},
        {"Cancel", DID_CANCEL, WM_COMMAND},
        {"Help is a help request", IDC_HELP, 0},
    };
    for (const Row& r : rows) {
        Open();
        state.seen.clear();
        const HWND button = WinWindowFromID(nb, r.button);
        ASSERT_TRUE(button) << r.name;
        WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), 0);
        pumpUntil([this] { return state.seen.size() >= 2; }, 20);
        const HWND page = PageWindow(state.firstPage);
        ASSERT_FALSE(state.seen.empty()) << r.name;
        EXPECT_EQ(state.seen[0].hwnd, page) << r.name << ": the top page hears first";
        EXPECT_EQ(state.seen[0].msg, r.frameMsg ? r.frameMsg : ULONG(WM_HELP)) << r.name;
        EXPECT_EQ(state.seen[0].id, r.button) << r.name;
        std::vector<Seen> atFrame;
        for (const Seen& s : state.seen)
            if (s.hwnd == dlg) atFrame.push_back(s);
        if (r.frameMsg) {
            ASSERT_EQ(atFrame.size(), 1u) << r.name;
            EXPECT_EQ(atFrame[0].msg, r.frameMsg) << r.name;
            EXPECT_EQ(atFrame[0].id, r.button) << r.name;
        } else {
            EXPECT_TRUE(atFrame.empty()) << r.name;
        }
        WinDestroyWindow(dlg);
        dlg = NULLHANDLE;
    }
}

TEST_F(Notebook, OkIsTheDefaultButton)
{
    Open();
    for (ULONG id : {ULONG(DID_OK), ULONG(DID_CANCEL), ULONG(IDC_HELP)}) {
        bool fDefault = false;
        EXPECT_TRUE(pmwin::isPushButton(WinWindowFromID(nb, id), &fDefault)) << id;
        EXPECT_EQ(fDefault, id == DID_OK) << id;
    }
}

TEST_F(Notebook, WithoutPagesTheButtonsTellTheOwner)
{
    OpenEmpty();
    WinSendMsg(WinWindowFromID(nb, DID_CANCEL), BM_CLICK, MPFROMSHORT(TRUE), 0);
    ASSERT_EQ(state.seen.size(), 1u);
    EXPECT_EQ(state.seen[0].hwnd, dlg);
    EXPECT_EQ(state.seen[0].id, ULONG(DID_CANCEL));
}


TEST_F(Notebook, DeletingAPageLeavesTheNeighbourOnTop)
{
    struct Row {
        const char* name;
        bool secondOnTop;
        bool deleteSecond;
        bool secondLeftOnTop;  // which page is on top afterwards
    } rows[] = {
        {"the top page goes, the next takes its place", false, false, true},
        {"the last page goes while on top, the one before it comes up", true, true, false},
        {"a page that is not on top goes", false, true, false},
    };
    for (const Row& r : rows) {
        Open();
        if (r.secondOnTop) WinSendMsg(nb, BKM_TURNTOPAGE, MPFROMLONG(state.secondPage), 0);
        const ULONG gone = r.deleteSecond ? state.secondPage : state.firstPage;
        const HWND goneWindow = PageWindow(gone);
        ASSERT_TRUE(WinSendMsg(nb, BKM_DELETEPAGE, MPFROMLONG(gone), MPFROMSHORT(BKA_SINGLE))) << r.name;
        const ULONG left = r.secondLeftOnTop ? state.secondPage : state.firstPage;
        EXPECT_EQ(TopPage(), left) << r.name;
        EXPECT_TRUE(WinIsWindowVisible(PageWindow(left))) << r.name;
        EXPECT_FALSE(WinIsWindowVisible(goneWindow)) << r.name;
        EXPECT_EQ(Order(), std::vector<ULONG>{left}) << r.name;
        EXPECT_FALSE(WinSendMsg(nb, BKM_DELETEPAGE, MPFROMLONG(gone), MPFROMSHORT(BKA_SINGLE))) << r.name << ": twice";
        WinDestroyWindow(dlg);
        dlg = NULLHANDLE;
    }
    Open();
    ASSERT_TRUE(WinSendMsg(nb, BKM_DELETEPAGE, MPVOID, MPFROMSHORT(BKA_ALL)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGECOUNT, MPVOID, MPVOID)), 0u);
    EXPECT_EQ(TopPage(), 0u);
    EXPECT_EQ(Tabs()->count(), 0);
}

// The notebook's own focus is its tabs; WinQueryFocus names the notebook.
TEST_F(Notebook, TabGoesRoundThePageTheButtonsAndTheTabs)
{
    struct Row {
        const char* name;
        Qt::Key key;
        std::vector<ULONG> ids;  // from the page's first tab stop
    } rows[] = {
        {"Tab: the page past its static, OK, Cancel, Help, the tabs, and round",
         Qt::Key_Tab,
         {IDC_FIRSTOTHER, DID_OK, DID_CANCEL, IDC_HELP, IDC_BOOK, IDC_FIRSTCHECK}},
        {"Shift+Tab: the same way back",
         Qt::Key_Backtab,
         {IDC_BOOK, IDC_HELP, DID_CANCEL, DID_OK, IDC_FIRSTOTHER, IDC_FIRSTCHECK}},
    };
    Open();
    Activate();
    const HWND page = PageWindow(state.firstPage);
    for (const Row& r : rows) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(page, IDC_FIRSTCHECK));
        std::vector<ULONG> seen;
        for (size_t i = 0; i < r.ids.size(); ++i) {
            QTest::keyClick(pmwin::widgetOf(WinQueryFocus(HWND_DESKTOP)), r.key);
            seen.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
        }
        EXPECT_EQ(seen, r.ids) << r.name;
        EXPECT_EQ(TopPage(), state.firstPage) << r.name << ": Tab turns no page";
    }
}

TEST_F(Notebook, ArrowsOnTheFocusedTabsTurnThePagesAndKeepTheFocusThere)
{
    Open();
    Activate();
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(PageWindow(state.firstPage), IDC_FIRSTCHECK));
    QTest::keyClick(pmwin::widgetOf(WinQueryFocus(HWND_DESKTOP)), Qt::Key_Backtab);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), nb);
    QTest::keyClick(pmwin::widgetOf(WinQueryFocus(HWND_DESKTOP)), Qt::Key_Right);
    EXPECT_EQ(TopPage(), state.secondPage);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), nb) << "the focus stays on the tabs";
    QTest::keyClick(pmwin::widgetOf(WinQueryFocus(HWND_DESKTOP)), Qt::Key_Tab);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(PageWindow(state.secondPage), IDC_SECONDCHECK))
        << "Tab from the tabs goes into the page now on top";
}

// A reader follows the focused object: the page's tab is it only while the
// tabs have the keyboard, not while a field of the page has.
TEST_F(Notebook, TheTabIsFocusedForAScreenReaderOnlyWhileTheTabsHaveTheFocus)
{
    Open();
    Activate();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(Tabs());
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->childCount(), 4) << "two tabs and the two scroll buttons";
    QAccessibleInterface* tab = bar->child(0);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name).toStdString(), "Common");
    EXPECT_EQ(bar->indexOfChild(tab), 0);
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name).toStdString(), "Clock Setup");

    WinSetFocus(HWND_DESKTOP, WinWindowFromID(PageWindow(state.firstPage), IDC_FIRSTCHECK));
    EXPECT_FALSE(tab->state().focused) << "a field of the page has the focus";
    EXPECT_TRUE(tab->state().selected) << "its page is still on top";
    EXPECT_EQ(bar->focusChild(), nullptr);

    QTest::keyClick(pmwin::widgetOf(WinQueryFocus(HWND_DESKTOP)), Qt::Key_Backtab);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), nb);
    EXPECT_TRUE(tab->state().focused) << "the tabs have the focus";
    EXPECT_EQ(bar->focusChild(), tab);
    EXPECT_FALSE(bar->child(1)->state().focused) << "only the current tab";

    QAccessibleActionInterface* action = bar->child(1)->actionInterface();
    ASSERT_TRUE(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(TopPage(), state.secondPage) << "pressing a tab turns to its page";
}

TEST_F(Notebook, ALargerFontMovesThePageDownBelowTallerTabs)
{
    Open();
    const HWND page = PageWindow(state.firstPage);
    SWP before{};
    WinQueryWindowPos(page, &before);
    const int tabsBefore = Tabs()->height();
    static const char font[] = "24.Helv";
    WinSetPresParam(nb, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    SWP after{};
    WinQueryWindowPos(page, &after);
    EXPECT_GT(Tabs()->height(), tabsBefore);
    EXPECT_EQ(after.y + after.cy + (Tabs()->height() - tabsBefore), before.y + before.cy)
        << "the page's top edge follows the tabs";
}

}  // namespace
