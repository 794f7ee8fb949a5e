// Frame windows: controls, client, decorations, accelerators, closing,
// icons, minimised and maximised frames, the hints that keep them at hand.
#include "CoreFixture.h"

#include <QBuffer>
#include <QCursor>
#include <QIcon>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <array>

namespace {

constexpr ULONG ID_FRAME = 1;
constexpr USHORT CMD_EXIT = 19;

const ACCEL frameKeys[] = {
    {AF_VIRTUALKEY, VK_F3, CMD_EXIT},
    {AF_CHAR | AF_CONTROL, 'q', 20},
};
const RESACCELTABLE accelTables[] = {{ID_FRAME, 850, frameKeys, 2}};

QByteArray IconPng()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

class Frames : public CoreTest {
protected:
    HWND frame = NULLHANDLE, client = NULLHANDLE;

    void SetUp() override
    {
        CoreTest::SetUp();
        static QByteArray png = IconPng();
        static const RESIMAGE images[] = {{reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size())}};
        static const RESPOINTER pointers[] = {{ID_FRAME, images, 1}};
        static RESMODULE module = {};
        module.accelTables = accelTables;
        module.cAccelTables = 1;
        module.pointers = pointers;
        module.cPointers = 1;
        WinBindModuleResources(NULLHANDLE, &module);
        ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST |
                   FCF_ICON | FCF_ACCELTABLE;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, recorderClass, "Horaveld", 0, NULLHANDLE, ID_FRAME, &client);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(client);
        WinSetWindowPos(frame, HWND_TOP, 100, 120, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        ProcessQtEvents();
        received.clear();
    }

    void TearDown() override
    {
        WinBindModuleResources(NULLHANDLE, nullptr);
        CoreTest::TearDown();
    }

    QWidget* FrameWidget() const { return pmwin::widgetOf(frame); }

    // Parks the frame's controls or brings them back, as the program hides
    // and shows its title bar.
    void SetDecorated(bool decorated)
    {
        for (ULONG id : {FID_TITLEBAR, FID_SYSMENU, FID_MINMAX}) {
            HWND h = WinWindowFromID(decorated ? HWND_OBJECT : frame, id);
            if (h) WinSetParent(h, decorated ? frame : HWND_OBJECT, FALSE);
        }
        WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON),
                   MPVOID);
        ProcessQtEvents();
    }

    // The frame's rectangle in desktop coordinates: x, y, cx, cy.
    std::array<LONG, 4> FrameRect() const
    {
        SWP swp;
        WinQueryWindowPos(frame, &swp);
        return {swp.x, swp.y, swp.cx, swp.cy};
    }

    // Presses button 1 at a point of the client, drags it by travelled in two
    // steps (the first past the desktop's drag distance) and lets it go.
    void DragClient(QPoint press, QPoint travelled)
    {
        QWidget* cw = pmwin::widgetOf(client);
        const QPoint start = cw->mapToGlobal(press);
        QTest::mousePress(cw, Qt::LeftButton, Qt::NoModifier, press);
        for (QPoint at : {start + travelled / 2, start + travelled}) QTest::mouseMove(cw, cw->mapFromGlobal(at));
        QTest::mouseRelease(cw, Qt::LeftButton, Qt::NoModifier, cw->mapFromGlobal(start + travelled));
        ProcessQtEvents();
    }

    // Makes the client begin a move on a drag, as the program's client does.
    void MoveOnDrag()
    {
        answer = [this](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT& r) {
            if (h != client || msg != WM_BEGINDRAG) return false;
            WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID);
            r = 0;
            return true;
        };
    }
};

TEST_F(Frames, StandardWindowsHaveTheirControlsAndAClientThatFillsThem)
{
    struct Row {
        const char* name;
        ULONG id;
    } controls[] = {{"title bar", FID_TITLEBAR}, {"system menu", FID_SYSMENU}, {"min/max", FID_MINMAX}};
    for (const Row& r : controls) {
        HWND h = WinWindowFromID(frame, r.id);
        ASSERT_TRUE(h) << r.name;
        EXPECT_EQ(WinQueryWindow(h, QW_PARENT), frame) << r.name;
        EXPECT_EQ(pmwin::widgetOf(h), nullptr) << r.name << " stands for the desktop's decoration";
    }
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame);
    EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), ID_FRAME);

    QWidget* fw = FrameWidget();
    ASSERT_TRUE(fw && fw->isWindow());
    EXPECT_EQ(fw->windowTitle(), "Horaveld");
    EXPECT_FALSE(fw->windowIcon().isNull()) << "FCF_ICON";
    EXPECT_EQ(pmwin::widgetOf(client)->geometry(), QRect(0, 0, 300, 200));
    SWP swp;
    WinQueryWindowPos(client, &swp);
    EXPECT_EQ(swp.cx, 300);
    EXPECT_EQ(swp.cy, 200);

    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 320, 240, SWP_SIZE);
    auto sizes = Of(client, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u) << "the client follows the frame's size";
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp2), 320);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 240);
    EXPECT_EQ(pmwin::widgetOf(client)->geometry(), QRect(0, 0, 320, 240));

    WinSetWindowText(frame, "Other");
    EXPECT_EQ(fw->windowTitle(), "Other");
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(WinWindowFromID(frame, FID_TITLEBAR), TBM_SETHILITE, MPFROMSHORT(TRUE), MPVOID)));
}

TEST_F(Frames, ParkingTheControlsMakesTheFrameUndecoratedInPlace)
{
    HWND controls[] = {WinWindowFromID(frame, FID_TITLEBAR), WinWindowFromID(frame, FID_SYSMENU),
                       WinWindowFromID(frame, FID_MINMAX)};
    SWP before;
    WinQueryWindowPos(frame, &before);
    QRect qtBefore = FrameWidget()->geometry();
    for (bool decorated : {false, true}) {
        SetDecorated(decorated);
        for (HWND h : controls) EXPECT_EQ(WinQueryWindow(h, QW_PARENT), decorated ? frame : HWND_OBJECT);
        QWidget* fw = FrameWidget();
        EXPECT_EQ(bool(fw->windowFlags() & Qt::FramelessWindowHint), !decorated);
        EXPECT_TRUE(fw->isVisible());
        SWP after;
        WinQueryWindowPos(frame, &after);
        EXPECT_EQ(after.x, before.x) << "decorated: " << decorated;
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.cx, before.cx);
        EXPECT_EQ(after.cy, before.cy);
        EXPECT_EQ(fw->geometry(), qtBefore);
        for (HWND h : controls) EXPECT_TRUE(WinIsWindow(hab, h)) << "parked controls survive";
    }
}

TEST_F(Frames, AcceleratorsPostCommandsThatReachTheClient)
{
    struct Row {
        const char* name;
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        USHORT cmd;
    } rows[] = {
        {"F3 on the frame", FrameWidget(), Qt::Key_F3, Qt::NoModifier, CMD_EXIT},
        {"F3 with the client focused", pmwin::widgetOf(client), Qt::Key_F3, Qt::NoModifier, CMD_EXIT},
        {"a character with control", FrameWidget(), Qt::Key_Q, Qt::ControlModifier, 20},
    };
    for (const Row& r : rows) {
        received.clear();
        QTest::keyClick(r.target, r.key, r.mods);
        Drain();
        auto commands = Of(client, WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u) << r.name;
        EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), r.cmd) << r.name;
        EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_ACCELERATOR) << r.name;
        EXPECT_EQ(SHORT2FROMMP(commands[0].mp2), FALSE) << r.name;
    }
    received.clear();
    QTest::keyClick(FrameWidget(), Qt::Key_F4);
    Drain();
    EXPECT_TRUE(Of(client, WM_COMMAND).empty()) << "keys outside the table are no commands";
}

TEST_F(Frames, TheAcceleratorIsAShortcutOfTheActiveWindow)
{
    QWidget* fw = FrameWidget();
    fw->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fw));
    received.clear();
    QTest::keyClick(pmwin::widgetOf(client), Qt::Key_F3);
    for (const Received& r : Of(client, WM_CHAR))
        EXPECT_TRUE(SHORT1FROMMP(r.mp1) & KC_KEYUP) << "the shortcut takes the press before the window sees it";
    Drain();
    ASSERT_EQ(Of(client, WM_COMMAND).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(Of(client, WM_COMMAND)[0].mp1), CMD_EXIT);
}

TEST_F(Frames, AnActiveFrameGivesItsClientTheFocus)
{
    QWidget* w = FrameWidget();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ProcessQtEvents();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "at start";
    // A modal dialog disables its owner, which loses the focus; it comes back.
    WinEnableWindow(frame, FALSE);
    ProcessQtEvents();
    WinEnableWindow(frame, TRUE);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ProcessQtEvents();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "after the dialog";
}

TEST_F(Frames, AWindowDisabledByADialogCannotBeClosed)
{
    WinEnableWindow(frame, FALSE);
    FrameWidget()->close();
    ProcessQtEvents();
    Drain();
    EXPECT_TRUE(Of(client, WM_CLOSE).empty());
    WinEnableWindow(frame, TRUE);
    FrameWidget()->close();
    ProcessQtEvents();
    Drain();
    EXPECT_EQ(Of(client, WM_CLOSE).size(), 1u);
}

TEST_F(Frames, ClosingTheWindowOnTheDesktopAsksTheProgram)
{
    FrameWidget()->close();
    ProcessQtEvents();
    EXPECT_TRUE(FrameWidget()->isVisible()) << "Qt does not close it by itself";
    EXPECT_TRUE(Of(client, WM_CLOSE).empty()) << "posted, not sent";
    answer = [this](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT& r) {
        r = 0;
        return h == client && msg == WM_CLOSE;  // the program decides not to quit
    };
    EXPECT_FALSE(Drain()) << "the client kept the default from posting WM_QUIT";
    EXPECT_EQ(Of(client, WM_CLOSE).size(), 1u);
    EXPECT_TRUE(WinIsWindow(hab, frame));
}

TEST_F(Frames, CommandsHelpAndSavingGoToTheClient)
{
    for (ULONG msg : {ULONG(WM_COMMAND), ULONG(WM_HELP), ULONG(WM_SAVEAPPLICATION)}) {
        received.clear();
        WinSendMsg(frame, msg, MPFROMSHORT(5), MPVOID);
        EXPECT_EQ(Of(client, msg).size(), 1u) << msg;
    }
    received.clear();
    QTest::keyClick(FrameWidget(), Qt::Key_F1);
    Drain();
    EXPECT_EQ(Of(client, WM_HELP).size(), 1u) << "F1 asks for help";
}

TEST_F(Frames, MinimisedAndMaximisedFramesKeepTheirNormalPlace)
{
    struct Row {
        const char* name;
        ULONG fl;
    } rows[] = {{"maximised", SWP_MAXIMIZE}, {"minimised", SWP_MINIMIZE}};
    for (const Row& r : rows) {
        ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, r.fl));
        ProcessQtEvents();
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
        EXPECT_TRUE(swp.fl & r.fl) << r.name;
        EXPECT_EQ(SHORT(WinQueryWindowUShort(frame, QWS_XRESTORE)), 100) << r.name;
        EXPECT_EQ(SHORT(WinQueryWindowUShort(frame, QWS_YRESTORE)), 120) << r.name;
        EXPECT_EQ(WinQueryWindowUShort(frame, QWS_CXRESTORE), 300) << r.name;
        EXPECT_EQ(WinQueryWindowUShort(frame, QWS_CYRESTORE), 200) << r.name;
        ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
        ProcessQtEvents();
        ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
        EXPECT_FALSE(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) << r.name;
    }
}

TEST_F(Frames, SetIconReplacesTheWindowIcon)
{
    HPOINTER icon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, ID_FRAME);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), MPVOID)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, MPVOID, MPVOID)), icon);
    EXPECT_EQ(FrameWidget()->windowIcon().cacheKey(), pmwin::iconOf(icon).cacheKey());
}

// A program that makes frame after frame (the clocks printed, a test run)
// must not keep every icon the frames loaded; one it set itself stays its own.
TEST_F(Frames, TheIconLoadedForFcfIconGoesWithItsFrame)
{
    const HPOINTER loaded = LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, MPVOID, MPVOID));
    ASSERT_TRUE(loaded);
    HPOINTER own = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, ID_FRAME);
    ASSERT_TRUE(own);
    WinSendMsg(frame, WM_SETICON, MPFROMLONG(own), MPVOID);
    ASSERT_TRUE(WinDestroyWindow(frame));
    frame = NULLHANDLE;
    EXPECT_FALSE(WinDestroyPointer(loaded)) << "freed with its frame";
    EXPECT_TRUE(WinDestroyPointer(own)) << "the program's own icon";
}

TEST_F(Frames, TrackingWithoutAButtonHeldDoesNothing)
{
    SWP before, after;
    WinQueryWindowPos(frame, &before);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID)));
    ProcessQtEvents();
    WinQueryWindowPos(frame, &after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

TEST_F(Frames, TrackingWithTheButtonHeldFollowsTheMouse)
{
    QWidget* cw = pmwin::widgetOf(client);
    QTest::mousePress(cw, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton) << "the press reached the desktop's state";
    WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID);
    QTest::mouseMove(cw, QPoint(80, 30));
    QTest::mouseRelease(cw, Qt::LeftButton, Qt::NoModifier, QPoint(80, 30));
    ProcessQtEvents();
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(swp.x, 130) << "30 pixels to the right";
    EXPECT_EQ(swp.y, 140) << "20 pixels up";
}

TEST_F(Frames, TrackingWithEdgesSizesThem)
{
    QWidget* cw = pmwin::widgetOf(client);
    QTest::mousePress(cw, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_TOP | TF_RIGHT), MPVOID);
    QTest::mouseMove(cw, QPoint(70, 40));
    QTest::mouseRelease(cw, Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
    ProcessQtEvents();
    EXPECT_EQ(FrameRect(), (std::array<LONG, 4>{100, 120, 320, 210})) << "the bottom left corner stays";
}

TEST_F(Frames, AnUndecoratedFrameSizesFromItsBorderAndMovesFromInside)
{
    // The frame is 300 x 200 at (100, 120); points are in the client, top left
    // origin (QTest takes (0, 0) for the middle).
    struct Row {
        const char* name;
        QPoint press;
        QPoint travelled;  // down is positive
        std::array<LONG, 4> after;
        bool clientPressed;
    } rows[] = {
        {"bottom right corner", {299, 199}, {30, 20}, {100, 100, 330, 220}, false},
        {"top left corner", {1, 1}, {-30, -20}, {70, 120, 330, 220}, false},
        {"top right corner, reached along the top", {290, 2}, {30, -20}, {100, 120, 330, 220}, false},
        {"right edge", {298, 100}, {25, 40}, {100, 120, 325, 200}, false},
        {"left edge", {1, 100}, {25, 40}, {125, 120, 275, 200}, false},
        {"bottom edge", {150, 197}, {40, -30}, {100, 150, 300, 170}, false},
        {"top edge", {150, 3}, {40, 30}, {100, 120, 300, 170}, false},
        {"inside", {150, 100}, {30, 20}, {130, 100, 300, 200}, true},
        {"just inside the border", {5, 100}, {30, 20}, {130, 100, 300, 200}, true},
    };
    SetDecorated(false);
    MoveOnDrag();
    for (const Row& r : rows) {
        WinSetWindowPos(frame, NULLHANDLE, 100, 120, 300, 200, SWP_MOVE | SWP_SIZE);
        ProcessQtEvents();
        received.clear();
        DragClient(r.press, r.travelled);
        EXPECT_EQ(FrameRect(), r.after) << r.name;
        EXPECT_EQ(Of(client, WM_BUTTON1DOWN).size(), r.clientPressed ? 1u : 0u) << r.name;
        EXPECT_EQ(Of(client, WM_BEGINDRAG).size(), r.clientPressed ? 1u : 0u) << r.name << ": a move only from inside";
    }
}

// The desktop's decorations coming and going unmap the window and map it
// again, and a window manager frames it anew meanwhile; a drag then starts
// from where the frame is, not from a place the window passed through.
// (Run under a window manager too, by FramesOnDesktopsTest.py.)
TEST_F(Frames, DragsAfterTheTitleBarCameAndWentStartWhereTheFrameIs)
{
    struct Row {
        const char* name;
        QPoint press;
        QPoint travelled;  // down is positive
        std::array<LONG, 4> after;
        bool sizes;  // a window manager does that itself, where there is one
    } rows[] = {
        {"a move", {150, 100}, {25, 25}, {125, 95, 300, 200}, false},
        {"the left edge", {1, 100}, {-65, 0}, {35, 120, 365, 200}, true},
    };
    MoveOnDrag();
    for (const Row& r : rows) {
        for (bool decorated : {false, true, false}) {
            SetDecorated(decorated);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameWidget())) << r.name;
            QTest::qWait(100);  // a window manager frames it meanwhile
        }
        ASSERT_EQ(FrameRect(), (std::array<LONG, 4>{100, 120, 300, 200})) << r.name;
        if (r.sizes && QGuiApplication::platformName() != "offscreen") continue;
        DragClient(r.press, r.travelled);
        EXPECT_EQ(FrameRect(), r.after) << r.name;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect expected(r.after[0], screen.height() - (r.after[1] + r.after[3]), r.after[2], r.after[3]);
        EXPECT_EQ(FrameWidget()->geometry(), expected) << r.name << ": the window is where the frame is";
        WinSetWindowPos(frame, NULLHANDLE, 100, 120, 300, 200, SWP_MOVE | SWP_SIZE);
        ProcessQtEvents();
    }
}

// A compositor that tells no places (Wayland) places each new window where
// it likes, so the title bar comes and goes on the window that is there.
// (Run under a Wayland compositor by FramesOnDesktopsTest.py.)
TEST_F(Frames, TheTitleBarComesAndGoesOnTheSameWindowWhereTheDesktopTellsNoPlaces)
{
    const bool placesTold = !QGuiApplication::platformName().startsWith("wayland");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameWidget()));
    QWindow* const window = FrameWidget()->windowHandle();
    int hides = 0;
    QObject counting;  // the count ends with the test, before the frame goes
    QObject::connect(window, &QWindow::visibleChanged, &counting, [&hides](bool visible) { hides += !visible; });
    for (bool decorated : {false, true, false}) {
        SetDecorated(decorated);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameWidget()));
        EXPECT_EQ(bool(FrameWidget()->windowFlags() & Qt::FramelessWindowHint), !decorated);
        EXPECT_EQ(FrameRect(), (std::array<LONG, 4>{100, 120, 300, 200})) << "decorated " << decorated;
        if (placesTold) continue;
        EXPECT_EQ(FrameWidget()->windowHandle(), window) << "decorated " << decorated;
    }
    if (!placesTold) {
        EXPECT_EQ(hides, 0) << "never taken off the screen";
    }
}

TEST_F(Frames, TheBorderLiesOverTheClientsChildren)
{
    SetDecorated(false);
    HWND panel = MakeWindow(client, 0, 0, 300, 200);
    ASSERT_TRUE(panel);
    ProcessQtEvents();
    QWidget* pw = pmwin::widgetOf(panel);
    QTest::mousePress(pw, Qt::LeftButton, Qt::NoModifier, QPoint(299, 199));
    QTest::mouseMove(pw, QPoint(319, 219));
    QTest::mouseRelease(pw, Qt::LeftButton, Qt::NoModifier, QPoint(319, 219));
    ProcessQtEvents();
    EXPECT_EQ(FrameRect(), (std::array<LONG, 4>{100, 100, 320, 220}));
    EXPECT_TRUE(Of(panel, WM_BUTTON1DOWN).empty());
}

TEST_F(Frames, TheBorderShowsTheSizingPointers)
{
    struct Row {
        const char* name;
        QPoint at;
        Qt::CursorShape shape;
    } rows[] = {
        {"bottom right corner", {299, 199}, Qt::SizeFDiagCursor},
        {"top left corner", {1, 1}, Qt::SizeFDiagCursor},
        {"top right corner", {299, 0}, Qt::SizeBDiagCursor},
        {"bottom left corner", {0, 199}, Qt::SizeBDiagCursor},
        {"left edge", {2, 100}, Qt::SizeHorCursor},
        {"bottom edge", {150, 198}, Qt::SizeVerCursor},
        {"inside again", {150, 100}, Qt::ArrowCursor},
    };
    SetDecorated(false);
    QWidget* cw = pmwin::widgetOf(client);
    for (const Row& r : rows) {
        QTest::mouseMove(cw, r.at);
        ProcessQtEvents();
        EXPECT_EQ(cw->cursor().shape(), r.shape) << r.name;
    }
}

TEST_F(Frames, FramesTheDesktopBordersOrFillsHaveNoSizingBorderOfTheirOwn)
{
    struct Row {
        const char* name;
        bool decorated;
        ULONG fl;
    } rows[] = {
        {"decorated", true, 0},
        {"maximised", false, SWP_MAXIMIZE},
    };
    QWidget* cw = pmwin::widgetOf(client);
    for (const Row& r : rows) {
        SetDecorated(r.decorated);
        if (r.fl) WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, r.fl);
        ProcessQtEvents();
        QTest::mouseMove(cw, QPoint(1, 1));
        ProcessQtEvents();
        EXPECT_EQ(cw->cursor().shape(), Qt::ArrowCursor) << r.name;
        received.clear();
        QTest::mousePress(cw, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QTest::mouseRelease(cw, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        EXPECT_EQ(Of(client, WM_BUTTON1DOWN).size(), 1u) << r.name << ": the corner is the client's";
    }
}

TEST_F(Frames, FramesWithoutASizingBorderKeepTheSizeTheProgramGives)
{
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    HWND fixed = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, nullptr, "Fixed", 0, NULLHANDLE, 0, nullptr);
    ASSERT_TRUE(fixed);
    for (QSize size : {QSize(200, 100), QSize(250, 120)}) {
        WinSetWindowPos(fixed, NULLHANDLE, 10, 10, size.width(), size.height(), SWP_MOVE | SWP_SIZE);
        ProcessQtEvents();
        QWidget* w = pmwin::widgetOf(fixed);
        EXPECT_EQ(w->size(), size);
        EXPECT_EQ(w->minimumSize(), size) << "the user cannot resize it";
        EXPECT_EQ(w->maximumSize(), size);
    }
}

TEST_F(Frames, DestroyingTheFrameTakesClientAndControls)
{
    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    ASSERT_TRUE(WinDestroyWindow(frame));
    for (HWND h : {frame, client, title}) EXPECT_FALSE(WinIsWindow(hab, h));
    EXPECT_EQ(Of(client, WM_DESTROY).size(), 1u);
}

bool OnTopFlag(HWND frame)
{
    return pmwin::widgetOf(frame)->windowFlags() & Qt::WindowStaysOnTopHint;
}

TEST_F(Frames, HintsAreSetOnlyWhereTheMaskSays)
{
    struct Row {
        const char* name;
        ULONG mask, hints, expected;
    } rows[] = {
        {"on top", FHF_ONTOP, FHF_ONTOP, FHF_ONTOP},
        {"all desktops beside it", FHF_ALLDESKTOPS, FHF_ALLDESKTOPS | FHF_ONTOP, FHF_ONTOP | FHF_ALLDESKTOPS},
        {"on top off, the other stays", FHF_ONTOP, 0, FHF_ALLDESKTOPS},
        {"bits it does not know", 0xFFFF, 0xFFFF, FHF_ONTOP | FHF_ALLDESKTOPS},
        {"both off", FHF_ONTOP | FHF_ALLDESKTOPS, 0, 0},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(WinSetFrameHints(frame, r.mask, r.hints)) << r.name;
        EXPECT_EQ(WinQueryFrameHints(frame), r.expected) << r.name;
        EXPECT_EQ(OnTopFlag(frame), (r.expected & FHF_ONTOP) != 0) << r.name;
    }
    EXPECT_FALSE(WinSetFrameHints(client, FHF_ONTOP, FHF_ONTOP)) << "no frame";
    EXPECT_EQ(WinQueryFrameHints(client), 0u);
}

TEST_F(Frames, SettingHintsLeavesAShownFrameInItsPlace)
{
    QWidget* fw = pmwin::widgetOf(frame);
    const QRect before = fw->geometry();
    ASSERT_TRUE(WinSetFrameHints(frame, FHF_ONTOP | FHF_ALLDESKTOPS, FHF_ONTOP | FHF_ALLDESKTOPS));
    ProcessQtEvents();
    EXPECT_TRUE(fw->isVisible());
    EXPECT_EQ(fw->geometry(), before);
    EXPECT_TRUE(fw->windowHandle() && (fw->windowHandle()->flags() & Qt::WindowStaysOnTopHint))
        << "the desktop's window is told";
}

TEST_F(Frames, HintsAreKeptThroughDecorationsAndShows)
{
    ASSERT_TRUE(WinSetFrameHints(frame, FHF_ONTOP | FHF_ALLDESKTOPS, FHF_ONTOP | FHF_ALLDESKTOPS));
    for (bool decorated : {false, true, false}) {
        SetDecorated(decorated);
        EXPECT_TRUE(OnTopFlag(frame)) << "decorated: " << decorated;
        EXPECT_EQ(bool(pmwin::widgetOf(frame)->windowFlags() & Qt::FramelessWindowHint), !decorated);
        EXPECT_EQ(WinQueryFrameHints(frame), ULONG(FHF_ONTOP | FHF_ALLDESKTOPS));
    }
    WinShowWindow(frame, FALSE);
    WinShowWindow(frame, TRUE);
    ProcessQtEvents();
    EXPECT_TRUE(OnTopFlag(frame));
    WinSetFrameHints(frame, FHF_ONTOP, 0);
    SetDecorated(true);
    EXPECT_FALSE(OnTopFlag(frame)) << "a hint taken away stays away";
}

ULONG offeredByDesktop = 0xDEAD;
ULONG StandIn(ULONG flDesktop)
{
    offeredByDesktop = flDesktop;
    return FHF_ONTOP | DTF_TRAY;
}

TEST_F(Frames, ATestCanStandInForWhatTheDesktopOffers)
{
    const ULONG real = WinQueryDesktopFeatures();
    EXPECT_EQ(real, 0u) << "the off-screen desktop has no window manager and no tray";
    EXPECT_EQ(WinSetDesktopFeaturesHook(StandIn), nullptr);
    EXPECT_EQ(WinQueryDesktopFeatures(), ULONG(FHF_ONTOP | DTF_TRAY));
    EXPECT_EQ(offeredByDesktop, real) << "the hook hears what the desktop offers";
    EXPECT_EQ(WinSetDesktopFeaturesHook(nullptr), StandIn);
    EXPECT_EQ(WinQueryDesktopFeatures(), real);
}

}  // namespace
