// The focus is seen: every kind of control that Tab reaches looks different
// with the focus than without it, under the Fusion and the Windows style, in
// a light and in a dark palette.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTest>

#include <string>

#include "DialogFixture.h"
#include "platform/win/WinWidget.h"

namespace {

using namespace dlgtest;

constexpr HMODULE FOCUS_MODULE = 0x53;
constexpr ULONG IDD_KINDS = 100;
constexpr ULONG IDD_PAGE = 101;
constexpr ULONG IDC_PARK = 10;  // holds the focus while the others are seen without it
constexpr ULONG IDC_FIELD = 11;
constexpr ULONG IDC_COMBO = 12;
constexpr ULONG IDC_CHECKBOX = 13;
constexpr ULONG IDC_BUTTON = 14;
constexpr ULONG IDC_LIST = 15;
constexpr ULONG IDC_SPIN = 16;
constexpr ULONG IDC_WHEEL = 17;
constexpr ULONG IDC_BOOK = 18;
constexpr ULONG IDC_PAGECHECK = 19;

const RESDLGITEM kindItems[] = {
    {WC_BUTTON, "Park", IDC_PARK, 4, 200, 40, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_ENTRYFIELD, "Text", IDC_FIELD, 4, 184, 80, 8, ES_MARGIN | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_COMBOBOX, "", IDC_COMBO, 4, 120, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Check", IDC_CHECKBOX, 4, 150, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Press", IDC_BUTTON, 4, 134, 40, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_LISTBOX, "", IDC_LIST, 4, 80, 80, 40, WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_SPINBUTTON, "", IDC_SPIN, 4, 64, 40, 12, SPBS_MASTER | SPBS_NUMERICONLY | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_COLORSELECT, "", IDC_WHEEL, 100, 120, 90, 90, WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_NOTEBOOK, "", IDC_BOOK, 100, 4, 120, 100, BKS_MAJORTABTOP | WS_TABSTOP | WS_VISIBLE, nullptr},
};
const RESDLGITEM pageItems[] = {
    {WC_BUTTON, "Inside", IDC_PAGECHECK, 4, 4, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, nullptr},
};
const RESDIALOG focusDialogs[] = {
    {IDD_KINDS, "Kinds", 10, 10, 230, 220, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, "9.WarpSans", 850, kindItems,
     sizeof kindItems / sizeof kindItems[0]},
    {IDD_PAGE, "", 0, 0, 100, 60, 0, 0, nullptr, 850, pageItems, 1},
};
const RESMODULE focusModule = {nullptr, 0, nullptr, 0, nullptr, 0, focusDialogs, 2, nullptr, 0, nullptr, 0};

QPalette DarkPalette(const QStyle& style)
{
    QPalette p = style.standardPalette();
    const QColor window(0x20, 0x21, 0x22), base(0x2a, 0x2b, 0x2c), text(0xe0, 0xe0, 0xe0);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(g, r, text);
        p.setColor(g, QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    return p;
}

class FocusPaint : public DialogSession {
protected:
    HLIB hlibConfig = NULLHANDLE;
    HWND dlg = NULLHANDLE;
    QString styleBefore;

    void SetUp() override
    {
        DialogSession::SetUp();
        WinBindModuleResources(FOCUS_MODULE, &focusModule);
        hlibConfig = WinLoadLibrary(hab, "WPCONFIG.DLL");
        ASSERT_TRUE(hlibConfig);
        styleBefore = QApplication::style()->name();
    }

    void TearDown() override
    {
        if (dlg) WinDestroyWindow(dlg);
        QApplication::setStyle(styleBefore);
        QApplication::setPalette(QApplication::style()->standardPalette());
        if (hlibConfig) WinDeleteLibrary(hab, hlibConfig);
        WinBindModuleResources(FOCUS_MODULE, nullptr);
        DialogSession::TearDown();
    }

    void Open(const std::string& styleName, bool dark)
    {
        QStyle* style = QStyleFactory::create(QString::fromStdString(styleName));
        ASSERT_TRUE(style) << styleName;
        QApplication::setStyle(style);
        QApplication::setPalette(dark ? DarkPalette(*style) : style->standardPalette());
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, FOCUS_MODULE, IDD_KINDS, nullptr);
        ASSERT_TRUE(dlg);
        const HWND book = WinWindowFromID(dlg, IDC_BOOK);
        const HWND page = WinLoadDlg(book, book, WinDefDlgProc, FOCUS_MODULE, IDD_PAGE, nullptr);
        const ULONG id = LONGFROMMR(
            WinSendMsg(book, BKM_INSERTPAGE, MPVOID, MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, BKA_FIRST)));
        WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP("Page"));
        WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(page));
        WinSendDlgItemMsg(dlg, IDC_COMBO, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("Item"));
        WinSendDlgItemMsg(dlg, IDC_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("Item"));
        // The page took the focus as it loaded; the dialog gives it its first control.
        QWidget* w = pmwin::widgetOf(dlg);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, IDC_PARK));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The control as it is drawn now, after the pending paints.
    static QImage Look(QWidget* w)
    {
        QApplication::processEvents();
        return w->grab().toImage();
    }

    QWidget* Control(ULONG id) { return pmwin::widgetOf(WinWindowFromID(dlg, id)); }
};

TEST_F(FocusPaint, EveryKindOfControlShowsTheFocusTabGivesIt)
{
    const ULONG kinds[] = {IDC_FIELD, IDC_COMBO, IDC_CHECKBOX, IDC_BUTTON, IDC_LIST, IDC_SPIN, IDC_WHEEL};
    const char* names[] = {"entry field", "combo box", "check box", "push button", "list box", "spin button",
                           "colour wheel"};
    for (const std::string style : {"Fusion", "Windows"}) {
        for (const bool dark : {false, true}) {
            ASSERT_NO_FATAL_FAILURE(Open(style, dark));
            const std::string where = style + (dark ? ", dark" : ", light");
            ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_PARK)) << where;
            ASSERT_TRUE(Control(IDC_PARK)->hasFocus()) << where;
            const QImage opening = Look(Control(IDC_PARK));
            ASSERT_TRUE(pmwin::focusTabStop(WinWindowFromID(dlg, IDC_FIELD), false));
            EXPECT_NE(Look(Control(IDC_PARK)), opening) << "the first control as the dialog opens, under " << where;
            for (size_t i = 0; i < std::size(kinds); ++i) {
                QWidget* control = Control(kinds[i]);
                ASSERT_TRUE(control) << names[i];
                ASSERT_TRUE(pmwin::focusTabStop(WinWindowFromID(dlg, IDC_PARK), true));
                const QImage without = Look(control);
                ASSERT_TRUE(pmwin::focusTabStop(WinWindowFromID(dlg, kinds[i]), true));
                ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, kinds[i])) << names[i];
                EXPECT_NE(Look(control), without) << names[i] << " under " << where;
            }
            // The notebook's tabs take the focus by Shift+Tab from its page.
            QTabBar* tabs = Control(IDC_BOOK)->findChild<QTabBar*>();
            ASSERT_TRUE(tabs);
            const HWND inside = WinFindDlgItem(dlg, IDC_PAGECHECK);
            ASSERT_TRUE(pmwin::focusTabStop(inside, true));
            const QImage without = Look(tabs);
            QTest::keyClick(pmwin::widgetOf(inside), Qt::Key_Backtab);
            ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_BOOK));
            EXPECT_NE(Look(tabs), without) << "notebook tabs under " << where;
            WinDestroyWindow(dlg);
            dlg = NULLHANDLE;
        }
    }
}

}  // namespace
