// Dialogs built from templates: where the frame and its controls land in
// dialog units, what WM_INITDLG receives and where the focus goes.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include "DialogFixture.h"
#include "platform/win/DialogLayout.h"

namespace {

using namespace dlgtest;
using pmwin::PixelRect;

struct InitRecord {
    int messages = 0;  // of any kind
    int initCount = 0;
    HWND firstTab = NULLHANDLE;
    PVOID createParams = nullptr;
    ULONG focusId = 0;  // when set, WM_INITDLG puts the focus there and answers TRUE
};
InitRecord* record = nullptr;

MRESULT EXPENTRY RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ++record->messages;
    if (msg == WM_INITDLG) {
        ++record->initCount;
        record->firstTab = HWNDFROMMP(mp1);
        record->createParams = PVOIDFROMMP(mp2);
        if (record->focusId) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, record->focusId));
            return MRFROMLONG(TRUE);
        }
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class DialogTemplate : public DialogSession {
protected:
    InitRecord init;

    void SetUp() override
    {
        DialogSession::SetUp();
        record = &init;
    }

    HWND load(ULONG id, PVOID params = nullptr)
    {
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingDlgProc, TEST_MODULE, id, params);
    }

    static PixelRect pixels(LONG x, LONG y, LONG cx, LONG cy)
    {
        return pmwin::toPixels(pmwin::dialogUnitsOf(pmwin::fontFromNameSize("9.WarpSans")), x, y, cx, cy);
    }
};

TEST_F(DialogTemplate, ControlsSitAtTheirDialogUnitPositions)
{
    const HWND dlg = load(IDD_SAMPLE);
    ASSERT_TRUE(dlg);
    struct Row {
        const char* name;
        ULONG id;
        LONG x, y, cx, cy;
    };
    const Row rows[] = {
        {"static at the origin", IDC_BOTTOM, 0, 0, 50, 8},
        {"static touching the top", IDC_TOP, 0, 92, 50, 8},
        {"icon in the middle", IDC_ICON, 60, 40, 24, 20},
        {"default push button", DID_OK, 4, 12, 40, 12},
        {"third push button", IDC_OTHER, 92, 12, 40, 12},
        {"rectangle near the right edge", IDC_RECT, 180, 80, 10, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SWP swp{};
        ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dlg, row.id), &swp));
        const PixelRect want = pixels(row.x, row.y, row.cx, row.cy);
        EXPECT_EQ(swp.x, want.x);
        EXPECT_EQ(swp.y, want.y);
        EXPECT_EQ(swp.cx, want.cx);
        EXPECT_EQ(swp.cy, want.cy);
    }
    WinDestroyWindow(dlg);
}

TEST_F(DialogTemplate, BottomLeftOriginBecomesQtsTopLeft)
{
    const HWND dlg = load(IDD_SAMPLE);
    ASSERT_TRUE(dlg);
    QWidget* frame = pmwin::widgetOf(dlg);
    QWidget* bottom = pmwin::widgetOf(WinWindowFromID(dlg, IDC_BOTTOM));
    QWidget* top = pmwin::widgetOf(WinWindowFromID(dlg, IDC_TOP));
    ASSERT_TRUE(frame && bottom && top);
    EXPECT_EQ(bottom->parentWidget(), frame);
    EXPECT_EQ(bottom->geometry().bottom() + 1, frame->height()) << "y = 0 is the bottom edge";
    EXPECT_EQ(bottom->x(), 0);
    EXPECT_EQ(top->y(), 0) << "y + cy = the dialog's height is the top edge";
    WinDestroyWindow(dlg);
}

TEST_F(DialogTemplate, FrameTakesTemplateSizeAndPositionOnTheDesktop)
{
    const HWND dlg = load(IDD_SAMPLE);
    ASSERT_TRUE(dlg);
    const PixelRect want = pixels(10, 20, 200, 100);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(dlg, &swp));
    EXPECT_EQ(swp.x, want.x);
    EXPECT_EQ(swp.y, want.y);
    QWidget* frame = pmwin::widgetOf(dlg);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->size(), QSize(want.cx, want.cy)) << "the template's size is the client area";
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "a dialog border is not sizeable";
    EXPECT_TRUE(frame->isVisible()) << "WS_VISIBLE in the template";
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Sample"));
    EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_ID), IDD_SAMPLE);
    WinDestroyWindow(dlg);
}

TEST_F(DialogTemplate, DialogUnitsFollowTheFont)
{
    const auto small = pmwin::dialogUnitsOf(pmwin::fontFromNameSize("9.WarpSans"));
    const auto large = pmwin::dialogUnitsOf(pmwin::fontFromNameSize("18.WarpSans"));
    EXPECT_GT(small.cxPixels, 0.5);
    EXPECT_GT(small.cyPixels, small.cxPixels) << "an eighth of the height exceeds a quarter of the width";
    EXPECT_NEAR(large.cxPixels / small.cxPixels, 2.0, 0.3);
    EXPECT_NEAR(large.cyPixels / small.cyPixels, 2.0, 0.3);
}

// A dialog's texts are Latin whatever face the desktop picks for its
// language: a horizontal unit is a quarter of what a Latin character takes
// in the face, also in a face made for Chinese and Japanese, whose own
// average counts its wide ideographs.
TEST_F(DialogTemplate, AHorizontalUnitIsAQuarterOfALatinCharacter)
{
    const QString latin = QStringLiteral("Select by country: Compact description width, Show title bar");
    for (const char* face : {"DejaVu Sans", "WenQuanYi Micro Hei", "Cantarell"}) {
        SCOPED_TRACE(face);
        QFont font(QString::fromLatin1(face));
        font.setPointSize(9);
        ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(face)) << "installed by scripts/deps.sh";
        const double perCharacter = QFontMetricsF(font).horizontalAdvance(latin) / latin.size();
        EXPECT_NEAR(4 * pmwin::dialogUnitsOf(font).cxPixels, perCharacter, 0.12 * perCharacter);
    }
    QFont cjk(QStringLiteral("WenQuanYi Micro Hei"));
    cjk.setPointSize(9);
    EXPECT_LT(4 * pmwin::dialogUnitsOf(cjk).cxPixels, 0.8 * QFontMetricsF(cjk).averageCharWidth())
        << "not the face's own average";
}

TEST(DialogUnits, RectanglesThatMeetInUnitsMeetInPixels)
{
    const pmwin::DialogUnits units{1.3, 1.7};
    struct Row {
        const char* name;
        LONG x, cx;
    };
    const Row rows[] = {{"at the origin", 0, 7}, {"odd start", 7, 9}, {"long", 16, 101}, {"one unit", 117, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PixelRect left = pmwin::toPixels(units, row.x, row.x, row.cx, row.cx);
        const PixelRect right = pmwin::toPixels(units, row.x + row.cx, row.x + row.cx, 5, 5);
        EXPECT_EQ(left.x + left.cx, right.x);
        EXPECT_EQ(left.y + left.cy, right.y);
    }
    const PixelRect r = pmwin::toPixels({1.5, 1.75}, 4, 8, 40, 12);
    EXPECT_EQ(r.x, 6);
    EXPECT_EQ(r.y, 14);
    EXPECT_EQ(r.cx, 60);
    EXPECT_EQ(r.cy, 21);
}

TEST_F(DialogTemplate, InitDlgGetsCreateParamsAndTheFirstTabStop)
{
    int params = 42;
    const HWND dlg = load(IDD_SAMPLE, &params);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(init.initCount, 1);
    EXPECT_EQ(init.createParams, &params);
    EXPECT_EQ(init.firstTab, WinWindowFromID(dlg, DID_OK));
    WinDestroyWindow(dlg);
}

TEST_F(DialogTemplate, FocusGoesToTheFirstTabStopUnlessInitDlgSetIt)
{
    const HWND dlg = load(IDD_SAMPLE);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, DID_OK));
    WinDestroyWindow(dlg);

    init.focusId = IDC_OTHER;
    const HWND again = load(IDD_SAMPLE);
    ASSERT_TRUE(again);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(again, IDC_OTHER));
    WinDestroyWindow(again);
}

TEST_F(DialogTemplate, TabOrderIsTemplateOrderOfTabStops)
{
    const HWND dlg = load(IDD_SAMPLE);
    ASSERT_TRUE(dlg);
    std::vector<QWidget*> expected;
    for (ULONG id : {ULONG(DID_OK), ULONG(DID_CANCEL), IDC_OTHER, IDC_AUTOCHECK, IDC_PLAINCHECK, IDC_HELPBUTTON})
        expected.push_back(pmwin::widgetOf(WinWindowFromID(dlg, id)));
    std::vector<QWidget*> chain;
    QWidget* w = expected.front();
    do {
        if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != expected.front() && chain.size() < 20);
    EXPECT_EQ(chain, expected);
    EXPECT_FALSE(pmwin::widgetOf(WinWindowFromID(dlg, IDC_BOTTOM))->focusPolicy() & Qt::TabFocus)
        << "static text takes no focus";
    WinDestroyWindow(dlg);
}

TEST_F(DialogTemplate, ControlsTakeTheDialogFontUnlessTheyHaveTheirOwn)
{
    const HWND dlg = load(IDD_SAMPLE);
    ASSERT_TRUE(dlg);
    const QFont plain = pmwin::widgetOf(WinWindowFromID(dlg, IDC_BOTTOM))->font();
    const QFont serif = pmwin::widgetOf(WinWindowFromID(dlg, IDC_SERIF))->font();
    EXPECT_DOUBLE_EQ(plain.pointSizeF(), 9.0);
    EXPECT_EQ(QFontInfo(plain).family(), QFontInfo(pmwin::fontFromNameSize("9.WarpSans")).family());
    EXPECT_DOUBLE_EQ(serif.pointSizeF(), 12.0);
    EXPECT_EQ(QFontInfo(serif).family(), QFontInfo(QFont(QStringLiteral("serif"))).family());
    CHAR szFont[64] = "";
    ULONG id = 0;
    EXPECT_GT(WinQueryPresParam(WinWindowFromID(dlg, IDC_SERIF), PP_FONTNAMESIZE, 0, &id, sizeof szFont, szFont,
                                QPF_NOINHERIT),
              0u);
    EXPECT_STREQ(szFont, "12.Tms Rmn");
    WinDestroyWindow(dlg);
}

TEST_F(DialogTemplate, DialogInsideAWindowIsAChildAtItsPosition)
{
    ASSERT_TRUE(WinRegisterClass(hab, "PageHost", WinDefWindowProc, 0, 0));
    const HWND host = WinCreateWindow(HWND_DESKTOP, "PageHost", "", WS_VISIBLE, 0, 0, 400, 300, NULLHANDLE, HWND_TOP, 9,
                                      nullptr, nullptr);
    ASSERT_TRUE(host);
    const HWND page = WinLoadDlg(host, host, RecordingDlgProc, TEST_MODULE, IDD_PLAIN, nullptr);
    ASSERT_TRUE(page);
    QWidget* w = pmwin::widgetOf(page);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isWindow()) << "a page, not a window of its own";
    EXPECT_EQ(w->parentWidget(), pmwin::widgetOf(host));
    const PixelRect want = pixels(30, 30, 100, 40);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(page, &swp));
    EXPECT_EQ(swp.x, want.x);
    EXPECT_EQ(swp.y, want.y);
    EXPECT_EQ(w->geometry(), QRect(want.x, 300 - (want.y + want.cy), want.cx, want.cy));

    QTest::keyClick(pmwin::widgetOf(WinWindowFromID(page, IDC_BOTTOM)), Qt::Key_Escape);
    pumpUntil([w] { return !w->isVisible(); });
    EXPECT_FALSE(w->isVisible()) << "Esc inside the page dismisses the page";
    EXPECT_TRUE(pmwin::widgetOf(host)->isVisible()) << "not the window around it";
    WinDestroyWindow(host);
    EXPECT_FALSE(WinIsWindow(hab, page));
}

TEST_F(DialogTemplate, MissingTemplateOrControlClassLoadsNothing)
{
    EXPECT_EQ(load(4711), NULLHANDLE);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(init.initCount, 0);

    EXPECT_EQ(load(IDD_BROKEN), NULLHANDLE);
    EXPECT_EQ(init.messages, 0) << "the procedure of a dialog that could not be built hears nothing";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == QStringLiteral("Broken"));
}

// A program may register its own class under a built-in control's name;
// loading a dialog uses that class and does not put the built-in one back.
MRESULT EXPENTRY ProgramStaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) WinSetWindowULong(hwnd, QWL_USER, 0x5354);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(DialogTemplate, AClassTheProgramRegisteredIsKeptByLoadingADialog)
{
    ASSERT_TRUE(WinRegisterClass(hab, WC_STATIC, ProgramStaticProc, 0, 4));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HWND dlg = load(IDD_PLAIN);
        ASSERT_TRUE(dlg);
        HWND item = WinWindowFromID(dlg, IDC_BOTTOM);
        ASSERT_TRUE(item);
        EXPECT_EQ(WinQueryWindowULong(item, QWL_USER), 0x5354u) << "made by the program's class";
        EXPECT_EQ(pmwin::peerOf(item), nullptr) << "not the built-in widget";
        WinDestroyWindow(dlg);
    }
}

}  // namespace
