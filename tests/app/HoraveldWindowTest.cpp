#include "AppFixture.h"

#include <QTest>
#include <QWidget>

#include "app/AtHand.h"
#include "app/ClockCollection.h"
#include "platform/win/WinInternal.h"

namespace {

class HoraveldWindowTest : public AppFixture {
protected:
    void RightClick(LONG x, LONG y)
    {
        WinSendMsg(client, WM_CONTEXTMENU, MPFROM2SHORT(x, y), MPFROM2SHORT(TRUE, 0));
    }
    void Command(USHORT id) { WinSendMsg(client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE)); }
};

TEST_F(HoraveldWindowTest, ContextMenuSelectsTheClockUnderThePointer)
{
    AddPanels(3);  // (0,0)-(100,50), (0,50)-(100,100), (0,100)-(100,150)
    struct Row {
        const char* name;
        LONG x, y;
        USHORT selected;
    } rows[] = {
        {"first panel", 10, 10, 0},
        {"third panel", 99, 149, 2},
        {"bottom edge belongs to the upper panel", 0, 50, 1},
        {"right of the panels", 100, 10, NO_CLOCK},
        {"above the panels", 10, 150, NO_CLOCK},
    };
    for (const Row& r : rows) {
        menus.clear();
        RightClick(r.x, r.y);
        EXPECT_EQ(app.selected, r.selected) << r.name;
        ASSERT_EQ(menus.size(), 1u) << r.name;
        EXPECT_EQ(menus[0].menu, app.popupMenu);
        EXPECT_EQ(menus[0].owner, client);
        POINTL ptl = {r.x, r.y};
        WinMapWindowPoints(client, HWND_DESKTOP, &ptl, 1);
        EXPECT_EQ(menus[0].x, ptl.x) << r.name;
        EXPECT_EQ(menus[0].y, ptl.y) << r.name;
    }
}

TEST_F(HoraveldWindowTest, ClockCommandsOverTheBackgroundDoNothing)
{
    AddPanels(2);
    RightClick(200, 10);
    ASSERT_EQ(app.selected, NO_CLOCK);
    Command(IDM_DELETECLOCK);
    Command(IDM_CLOCKPROPERTIES);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app.count, 2);
}

TEST_F(HoraveldWindowTest, DeleteAsksWithTheClockNumberAndDeletesOnlyOnYes)
{
    AddPanels(3);
    RightClick(10, 120);
    ASSERT_EQ(app.selected, 2);

    boxAnswer = MBID_NO;
    Command(IDM_DELETECLOCK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Delete clock 3?");
    EXPECT_EQ(boxes[0].caption, "Please Confirm");
    EXPECT_EQ(boxes[0].style, ULONG(MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE));
    EXPECT_EQ(boxes[0].owner, client);
    EXPECT_EQ(app.count, 3);

    HWND third = app.panels[2];
    boxAnswer = MBID_YES;
    Command(IDM_DELETECLOCK);
    EXPECT_EQ(app.count, 2);
    EXPECT_FALSE(WinIsWindow(hab, third));
    EXPECT_EQ(app.panels[2], NULLHANDLE);
}

TEST_F(HoraveldWindowTest, DeletingTheFirstClockGivesTheNextOneTheBottomLine)
{
    AddPanels(3);
    logs[1].flags = WTDF_LINELEFT | WTDF_LINERIGHT | WTDF_LINETOP | WTDF_TIME_CUSTOM;
    HWND second = app.panels[1], third = app.panels[2];
    RightClick(10, 10);
    boxAnswer = MBID_YES;
    Command(IDM_DELETECLOCK);
    ASSERT_EQ(app.count, 2);
    EXPECT_EQ(app.panels[0], second);
    EXPECT_EQ(app.panels[1], third);
    EXPECT_EQ(logs[1].flags & (WTDF_LINES | WTDF_TIME_CUSTOM), ULONG(WTDF_LINES | WTDF_TIME_CUSTOM));
}

TEST_F(HoraveldWindowTest, MenuEndGoesToTheSelectedPanel)
{
    AddPanels(2);
    RightClick(10, 60);
    WinSendMsg(client, WM_MENUEND, MPFROMSHORT(IDM_POPUP), MPFROMHWND(app.popupMenu));
    Drain();
    EXPECT_EQ(Count(logs[1], WM_MENUEND), 1u);
    EXPECT_EQ(Count(logs[0], WM_MENUEND), 0u);
}

TEST_F(HoraveldWindowTest, ExitAndF3CloseTheWindow)
{
    Command(IDM_EXIT);
    EXPECT_TRUE(Drain()) << "Exit posts WM_CLOSE, which saves and posts WM_QUIT";

    QWidget* w = pmwin::widgetOf(frame);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_TRUE(Drain()) << "F3 is the Exit command";
}

TEST_F(HoraveldWindowTest, OnlyTimerTwoTicksTheClocks)
{
    AddPanels(2);
    WinSendMsg(client, WM_TIMER, MPFROMSHORT(3), MPVOID);
    EXPECT_EQ(Count(logs[0], WTDM_TICK), 0u);
    WinSendMsg(client, WM_TIMER, MPFROMSHORT(TIMER_TICK), MPVOID);
    EXPECT_EQ(Count(logs[0], WTDM_TICK), 1u);
    EXPECT_EQ(Count(logs[1], WTDM_TICK), 1u);
}

PFNWP originalFrameProc;
std::vector<ULONG> frameMessages;
MRESULT EXPENTRY RecordingFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_TRACKFRAME) {
        frameMessages.push_back(SHORT1FROMMP(mp1));
        return 0;
    }
    return originalFrameProc(hwnd, msg, mp1, mp2);
}

TEST_F(HoraveldWindowTest, DraggingMovesTheFrame)
{
    frameMessages.clear();
    originalFrameProc = WinSubclassWindow(frame, RecordingFrame);
    WinSendMsg(client, WM_BEGINDRAG, MPFROM2SHORT(5, 5), MPFROM2SHORT(TRUE, 0));
    EXPECT_EQ(frameMessages, std::vector<ULONG>{TF_MOVE});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(HoraveldWindowTest, TitleBarCanBeHiddenAndShownAgain)
{
    SWP before;
    WinQueryWindowPos(frame, &before);
    SetTitleBarVisible(&app, frame, FALSE);
    for (HWND h : {app.titleBar, app.sysMenu, app.minMax}) EXPECT_EQ(WinQueryWindow(h, QW_PARENT), HWND_OBJECT);
    EXPECT_TRUE(pmwin::widgetOf(frame)->windowFlags() & Qt::FramelessWindowHint);
    SetTitleBarVisible(&app, frame, TRUE);
    for (HWND h : {app.titleBar, app.sysMenu, app.minMax}) EXPECT_EQ(WinQueryWindow(h, QW_PARENT), frame);
    EXPECT_FALSE(pmwin::widgetOf(frame)->windowFlags() & Qt::FramelessWindowHint);
    SWP after;
    WinQueryWindowPos(frame, &after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
}

TEST_F(HoraveldWindowTest, PopupMenuHoldsTheCommandsInOrder)
{
    struct Item {
        SHORT id;
        const char* text;
    } expected[] = {
        {IDM_PROGRAMSETTINGS, "~Program settings..."}, {0, nullptr}, {IDM_CLOCKPROPERTIES, "~Clock properties..."},
        {IDM_ADDCLOCK, "~Add clock..."}, {IDM_DELETECLOCK, "~Delete clock"}, {0, nullptr},
        {IDM_COPYTIMES, "Copy ~times\tCtrl+C"}, {0, nullptr},
        {IDM_ALWAYSONTOP, "Always on t~op"}, {IDM_ALLDESKTOPS, "On all des~ktops"}, {IDM_TRAYICON, "Show in tra~y"},
        {0, nullptr}, {IDM_HELP, "~Help"}, {0, nullptr}, {IDM_EXIT, "E~xit\tF3"},
    };
    LONG n = LONGFROMMR(WinSendMsg(app.popupMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
    ASSERT_EQ(n, LONG(std::size(expected)));
    for (LONG i = 0; i < n; ++i) {
        if (!expected[i].text) continue;
        SHORT id = SHORT1FROMMR(WinSendMsg(app.popupMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), MPVOID));
        EXPECT_EQ(id, expected[i].id) << "position " << i;
        CHAR sz[64] = "";
        WinSendMsg(app.popupMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof sz), MPFROMP(sz));
        EXPECT_STREQ(sz, expected[i].text);
    }
    MENUITEM mi{};
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(app.popupMenu, MM_QUERYITEM, MPFROM2SHORT(IDM_HELP, FALSE), MPFROMP(&mi))));
    ASSERT_TRUE(mi.hwndSubMenu);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), MPVOID)), IDM_GENERALHELP);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), MPVOID)), IDM_PRODUCTINFO);
}

// A full window cannot take another clock: Add clock is greyed, in the
// window's menu and in the tray's. The last clock can still be deleted.
TEST_F(HoraveldWindowTest, AddClockIsGreyedWithTwelveClocks)
{
    struct Row {
        const char* name;
        USHORT clocks;
        bool add;
    } rows[] = {
        {"one clock", 1, true},
        {"eleven clocks", 11, true},
        {"twelve clocks", 12, false},
    };
    for (const Row& r : rows) {
        AddPanels(r.clocks);
        for (bool tray : {false, true}) {
            const std::string name = std::string(r.name) + (tray ? ", tray menu" : ", window menu");
            if (tray)
                WinSendMsg(client, WM_CONTROL, MPFROM2SHORT(ID_TRAYICON, TN_CONTEXTMENU), MPFROM2SHORT(10, 10));
            else
                RightClick(10, 10);
            EXPECT_EQ(WinIsMenuItemEnabled(app.popupMenu, IDM_ADDCLOCK), r.add) << name;
            EXPECT_TRUE(WinIsMenuItemEnabled(app.popupMenu, IDM_DELETECLOCK)) << name;
        }
        for (USHORT i = 0; i < r.clocks; ++i) WinDestroyWindow(app.panels[i]);
    }
}

TEST(ColumnCount, RoundsUpAndFallsBackToOne)
{
    struct Row {
        USHORT count, perColumn, columns;
    } rows[] = {{5, 2, 3}, {4, 2, 2}, {4, 0, 1}, {0, 3, 1}, {12, 1, 12}, {2, 4, 1}};
    for (const Row& r : rows) EXPECT_EQ(ColumnCount(r.count, r.perColumn), r.columns) << r.count << "/" << r.perColumn;
}

}  // namespace
