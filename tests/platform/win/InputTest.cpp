// Mouse, keys and focus as PM messages.
#include "CoreFixture.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QTest>

#include <functional>

namespace {

class Input : public CoreTest {
protected:
    HWND top = NULLHANDLE, hwnd = NULLHANDLE;
    QWidget* widget = nullptr;

    void SetUp() override
    {
        CoreTest::SetUp();
        top = MakeWindow(HWND_DESKTOP, 100, 100, 200, 150);
        hwnd = MakeWindow(top, 20, 10, 100, 80);  // Qt y of its top: 150 - 90 = 60
        widget = pmwin::widgetOf(hwnd);
        ProcessQtEvents();
        received.clear();
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, pos, widget->mapToGlobal(pos), button, held, mods);
        QApplication::sendEvent(widget, &e);
    }

    // WM_CHAR of other keys than the modifiers, which come as keys of their own.
    std::vector<Received> KeyMessages() const
    {
        std::vector<Received> out;
        for (const Received& r : Of(hwnd, WM_CHAR)) {
            USHORT vk = SHORT2FROMMP(r.mp2);
            if (vk != VK_SHIFT && vk != VK_CTRL && vk != VK_ALT) out.push_back(r);
        }
        return out;
    }

    std::vector<ULONG> MouseMessages() const
    {
        std::vector<ULONG> out;
        for (const Received& r : received)
            if (r.hwnd == hwnd && r.msg != WM_PAINT && r.msg != WM_SETFOCUS) out.push_back(r.msg);
        return out;
    }
};

TEST_F(Input, ClicksComeWithBottomLeftCoordinates)
{
    struct Row {
        const char* name;
        Qt::MouseButton button;
        std::vector<ULONG> messages;
    } rows[] = {
        {"button 1", Qt::LeftButton, {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK}},
        {"button 2", Qt::RightButton, {WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2CLICK, WM_CONTEXTMENU}},
        {"button 3", Qt::MiddleButton, {WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3CLICK}},
    };
    for (const Row& r : rows) {
        received.clear();
        QTest::mouseClick(widget, r.button, Qt::ShiftModifier, QPoint(30, 20));
        EXPECT_EQ(MouseMessages(), r.messages) << r.name;
        for (const Received& m : received) {
            if (m.hwnd != hwnd || m.msg == WM_PAINT || m.msg == WM_SETFOCUS) continue;
            EXPECT_EQ(SHORT1FROMMP(m.mp1), 30) << r.name;
            EXPECT_EQ(SHORT2FROMMP(m.mp1), 59) << r.name << ": 80 - 1 - 20";
            if (m.msg == WM_CONTEXTMENU) {
                EXPECT_EQ(SHORT1FROMMP(m.mp2), TRUE) << "opened by the pointer";
            } else {
                EXPECT_EQ(SHORT1FROMMP(m.mp2), HT_NORMAL);
                EXPECT_EQ(SHORT2FROMMP(m.mp2), KC_SHIFT);
            }
        }
    }
}

TEST_F(Input, DraggingPastTheDesktopsDistanceBeginsOneDragAndNoClick)
{
    const int distance = QApplication::startDragDistance();
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXMOTIONSTART), distance);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        received.clear();
        Mouse(QEvent::MouseButtonPress, button, button, QPoint(10, 10));
        Mouse(QEvent::MouseMove, Qt::NoButton, button, QPoint(10 + distance - 1, 10));
        EXPECT_TRUE(Of(hwnd, WM_BEGINDRAG).empty()) << "still within the distance";
        Mouse(QEvent::MouseMove, Qt::NoButton, button, QPoint(10 + distance + 2, 10));
        Mouse(QEvent::MouseMove, Qt::NoButton, button, QPoint(10 + distance + 9, 14));
        Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, QPoint(10 + distance + 9, 14));
        auto drags = Of(hwnd, WM_BEGINDRAG);
        ASSERT_EQ(drags.size(), 1u) << "one drag per press";
        EXPECT_EQ(SHORT1FROMMP(drags[0].mp1), 10) << "where the button went down";
        EXPECT_EQ(SHORT2FROMMP(drags[0].mp1), 69);
        EXPECT_EQ(SHORT1FROMMP(drags[0].mp2), TRUE);
        EXPECT_TRUE(Of(hwnd, WM_BUTTON1CLICK).empty());
        EXPECT_TRUE(Of(hwnd, WM_BUTTON2CLICK).empty());
        EXPECT_TRUE(Of(hwnd, WM_CONTEXTMENU).empty());
    }
}

TEST_F(Input, TheMiddleButtonDoesNotDrag)
{
    const int distance = QApplication::startDragDistance();
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(10, 10));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(10 + distance + 9, 10));
    Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(10 + distance + 9, 10));
    EXPECT_TRUE(Of(hwnd, WM_BEGINDRAG).empty());
}

TEST_F(Input, TheWheelScrollsOneLinePerNotchWithTheKeysHeld)
{
    struct Row {
        const char* name;
        int delta;  // eighths of a degree, in one or two events
        int times;
        Qt::KeyboardModifiers mods;
        std::vector<USHORT> commands;
        USHORT flags;
    } rows[] = {
        {"one notch away", 120, 1, Qt::NoModifier, {SB_LINEUP}, 0},
        {"one notch back with shift", -120, 1, Qt::ShiftModifier, {SB_LINEDOWN}, KC_SHIFT},
        {"two notches at once with control", 240, 1, Qt::ControlModifier, {SB_LINEUP, SB_LINEUP}, KC_CTRL},
        {"half notches add up", 60, 2, Qt::NoModifier, {SB_LINEUP}, 0},
        {"less than a notch", 60, 1, Qt::NoModifier, {}, 0},
    };
    for (const Row& r : rows) {
        received.clear();
        for (int i = 0; i < r.times; ++i) {
            QWheelEvent e(QPointF(30, 20), widget->mapToGlobal(QPointF(30, 20)), QPoint(), QPoint(0, r.delta),
                          Qt::NoButton, r.mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &e);
        }
        std::vector<USHORT> commands;
        for (const Received& m : Of(hwnd, WM_VSCROLL)) {
            commands.push_back(SHORT2FROMMP(m.mp2));
            EXPECT_EQ(SHORT2FROMMP(m.mp1), r.flags) << r.name;
        }
        EXPECT_EQ(commands, r.commands) << r.name;
        // What is left of a notch does not carry into the next row.
        if (r.commands.empty()) {
            QWheelEvent back(QPointF(30, 20), widget->mapToGlobal(QPointF(30, 20)), QPoint(), QPoint(0, -r.delta),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &back);
        }
    }
}

TEST_F(Input, SmallMovesStillClick)
{
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(11, 10));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(11, 10));
    EXPECT_TRUE(Of(hwnd, WM_BEGINDRAG).empty());
    ASSERT_EQ(Of(hwnd, WM_BUTTON1CLICK).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(Of(hwnd, WM_BUTTON1CLICK)[0].mp1), 11);
}

TEST_F(Input, KeysBecomeCharMessages)
{
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        USHORT flags;  // of the press
        USHORT ch, vk;
    } rows[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, KC_CHAR, 'a', 0},
        {"function key", Qt::Key_F5, Qt::NoModifier, KC_VIRTUALKEY, 0, VK_F5},
        {"arrow with control", Qt::Key_Left, Qt::ControlModifier, KC_VIRTUALKEY | KC_CTRL, 0, VK_LEFT},
        {"letter with shift", Qt::Key_B, Qt::ShiftModifier, KC_CHAR | KC_SHIFT, 0, 0},
    };
    for (const Row& r : rows) {
        received.clear();
        QTest::keyClick(widget, r.key, r.mods);
        auto chars = KeyMessages();
        ASSERT_EQ(chars.size(), 2u) << r.name;
        const Received& press = chars.front();
        USHORT fs = SHORT1FROMMP(press.mp1);
        EXPECT_EQ(fs & (KC_CHAR | KC_VIRTUALKEY | KC_SHIFT | KC_CTRL | KC_ALT | KC_KEYUP), r.flags) << r.name;
        if (r.ch) {
            EXPECT_EQ(SHORT1FROMMP(press.mp2), r.ch) << r.name;
        }
        EXPECT_EQ(SHORT2FROMMP(press.mp2), r.vk) << r.name;
        EXPECT_TRUE(SHORT1FROMMP(chars.back().mp1) & KC_KEYUP) << r.name << ": the release";
    }
}

TEST_F(Input, TheMenuKeyAndShiftF10AskForTheContextMenu)
{
    QCursor::setPos(0, 0);  // away from the window: the menu comes to its middle
    for (auto [key, mods] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)},
                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        received.clear();
        QTest::keyClick(widget, key, mods);
        auto menus = Of(hwnd, WM_CONTEXTMENU);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(SHORT1FROMMP(menus[0].mp2), FALSE) << "not from the pointer";
        EXPECT_EQ(SHORT1FROMMP(menus[0].mp1), 50);
        EXPECT_EQ(SHORT2FROMMP(menus[0].mp1), 80 - 1 - 40);
        for (const Received& r : KeyMessages())
            EXPECT_TRUE(SHORT1FROMMP(r.mp1) & KC_KEYUP) << "the press itself is no character";
    }
}

TEST_F(Input, FocusChangesAreToldToBothWindows)
{
    HWND other = MakeWindow(top, 150, 10, 30, 30);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, hwnd));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);
    ASSERT_EQ(Of(hwnd, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(Of(hwnd, WM_SETFOCUS)[0].mp2), TRUE);
    EXPECT_EQ(pmwin::widgetOf(top)->focusWidget(), widget) << "Qt's focus follows";

    received.clear();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, other));
    auto lost = Of(hwnd, WM_SETFOCUS), gained = Of(other, WM_SETFOCUS);
    ASSERT_EQ(lost.size(), 1u);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(HWNDFROMMP(lost[0].mp1), other);
    EXPECT_EQ(SHORT1FROMMP(lost[0].mp2), FALSE);
    EXPECT_EQ(HWNDFROMMP(gained[0].mp1), hwnd);
    EXPECT_EQ(SHORT1FROMMP(gained[0].mp2), TRUE);

    // A change made by Qt (a click, the keyboard) is a change all the same.
    QWidget* window = pmwin::widgetOf(top);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    received.clear();
    widget->setFocus(Qt::MouseFocusReason);
    ProcessQtEvents();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);
    EXPECT_EQ(Of(hwnd, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(Of(other, WM_SETFOCUS).size(), 1u);

    WinDestroyWindow(hwnd);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
}

// A posted message carries where the last pointer event left the pointer,
// whatever kind of event it was, in desktop coordinates.
TEST_F(Input, PostedMessagesCarryThePositionOfTheLastPointerEvent)
{
    struct Row {
        const char* name;
        QPoint at;  // Qt coordinates in the window
        std::function<void(QWidget*, QPoint)> deliver;
    } rows[] = {
        {"mouse move", {5, 8},
         [](QWidget* w, QPoint p) {
             QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(w, &e);
         }},
        {"button press", {60, 30},
         [](QWidget* w, QPoint p) {
             QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
             QApplication::sendEvent(w, &e);
         }},
        {"wheel", {90, 2},
         [](QWidget* w, QPoint p) {
             QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
             QApplication::sendEvent(w, &e);
         }},
        {"enter", {33, 77},
         [](QWidget* w, QPoint p) {
             QEnterEvent e(p, p, w->mapToGlobal(p));
             QApplication::sendEvent(w, &e);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.deliver(widget, row.at);
        ASSERT_TRUE(WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID));
        QMSG q = {};
        ASSERT_TRUE(WinPeekMsg(hab, &q, hwnd, WM_USER, WM_USER, PM_REMOVE));
        POINTL expected = {row.at.x(), 80 - 1 - row.at.y()};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &expected, 1);
        EXPECT_EQ(q.ptl.x, expected.x);
        EXPECT_EQ(q.ptl.y, expected.y);
    }
}

}  // namespace
