// Coordinates with the origin at the bottom left, sizes, mapping between
// windows, visibility, rectangles.
#include <functional>

#include "CoreFixture.h"

namespace {

using Geometry = CoreTest;

LONG ScreenHeight() { return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN); }

TEST_F(Geometry, AChildAtTheBottomStaysThereWhenItsParentGrows)
{
    HWND parent = MakeWindow(HWND_DESKTOP, 100, 50, 200, 100);
    HWND child = MakeWindow(parent, 10, 0, 50, 20);
    HWND upper = MakeWindow(parent, 0, 70, 30, 30);
    QWidget* cw = pmwin::widgetOf(child);
    EXPECT_EQ(cw->geometry(), QRect(10, 80, 50, 20)) << "y = 0 is the bottom of the parent's widget";
    EXPECT_EQ(pmwin::widgetOf(upper)->geometry(), QRect(0, 0, 30, 30)) << "touching the top";
    EXPECT_EQ(pmwin::widgetOf(parent)->geometry(), QRect(100, ScreenHeight() - 150, 200, 100))
        << "a top-level window's y counts from the bottom of the screen";

    ASSERT_TRUE(WinSetWindowPos(parent, NULLHANDLE, 0, 0, 200, 150, SWP_SIZE));
    EXPECT_EQ(cw->geometry(), QRect(10, 130, 50, 20));
    EXPECT_EQ(pmwin::widgetOf(upper)->geometry(), QRect(0, 50, 30, 30));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(child, &swp));
    EXPECT_EQ(swp.x, 10);
    EXPECT_EQ(swp.y, 0);
    ASSERT_TRUE(WinQueryWindowPos(parent, &swp));
    EXPECT_EQ(swp.x, 100);
    EXPECT_EQ(swp.y, 50) << "growing keeps the bottom-left corner";
    EXPECT_EQ(pmwin::widgetOf(parent)->geometry(), QRect(100, ScreenHeight() - 200, 200, 150));
}

TEST_F(Geometry, ResizingSendsWmSizeAtOnceWithTheOldAndNewSize)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 40, 30);
    received.clear();
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 5, 6, 0, 0, SWP_MOVE));
    EXPECT_TRUE(Of(hwnd, WM_SIZE).empty()) << "a move is no resize";
    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 70, 80, SWP_SIZE));
    auto sizes = Of(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp1), 40);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp1), 30);
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp2), 70);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 80);
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    EXPECT_EQ(swp.x, 5);
    EXPECT_EQ(swp.y, 6) << "SWP_SIZE alone keeps the position";
    RECTL rcl;
    ASSERT_TRUE(WinQueryWindowRect(hwnd, &rcl));
    EXPECT_EQ(rcl, (RECTL{0, 0, 70, 80}));
    received.clear();
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 70, 80, SWP_SIZE);
    EXPECT_TRUE(Of(hwnd, WM_SIZE).empty()) << "the same size again";
}

TEST_F(Geometry, TheDesktopMovingOrResizingAWindowUpdatesItsRectangle)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 10, 10, 100, 100);
    ProcessQtEvents();
    received.clear();
    QWidget* w = pmwin::widgetOf(hwnd);
    w->setGeometry(40, ScreenHeight() - 60 - 120, 150, 120);  // as a window manager would
    ProcessQtEvents();
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.x, 40);
    EXPECT_EQ(swp.y, 60);
    EXPECT_EQ(swp.cx, 150);
    EXPECT_EQ(swp.cy, 120);
    auto sizes = Of(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp2), 150);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 120);
}

TEST_F(Geometry, PointsMapBetweenAnyTwoWindows)
{
    HWND top = MakeWindow(HWND_DESKTOP, 100, 200, 300, 300);
    HWND mid = MakeWindow(top, 10, 20, 200, 200);
    HWND leaf = MakeWindow(mid, 5, 7, 50, 50);
    HWND other = MakeWindow(top, 150, 0, 100, 100);
    struct Row {
        const char* name;
        HWND from, to;
        POINTL in, out;
    } rows[] = {
        {"child to parent", leaf, mid, {1, 2}, {6, 9}},
        {"child to its top window", leaf, top, {1, 2}, {16, 29}},
        {"child to desktop", leaf, HWND_DESKTOP, {1, 2}, {116, 229}},
        {"desktop to child", HWND_DESKTOP, leaf, {116, 229}, {1, 2}},
        {"between siblings' children", leaf, other, {0, 0}, {-135, 27}},
        {"same window", mid, mid, {3, 4}, {3, 4}},
    };
    for (const Row& r : rows) {
        POINTL p = r.in;
        ASSERT_TRUE(WinMapWindowPoints(r.from, r.to, &p, 1)) << r.name;
        EXPECT_EQ(p.x, r.out.x) << r.name;
        EXPECT_EQ(p.y, r.out.y) << r.name;
    }
    POINTL two[2] = {{0, 0}, {10, 10}};
    ASSERT_TRUE(WinMapWindowPoints(mid, HWND_DESKTOP, two, 2));
    EXPECT_EQ(two[1].x, 120);
    EXPECT_EQ(two[1].y, 230);
    HWND gone = MakeWindow(top, 0, 0, 1, 1);
    WinDestroyWindow(gone);
    POINTL p = {0, 0};
    EXPECT_FALSE(WinMapWindowPoints(gone, HWND_DESKTOP, &p, 1));
}

TEST_F(Geometry, VisibilityNeedsTheWholeParentChain)
{
    HWND top = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100, 0);
    HWND child = MakeWindow(top, 0, 0, 10, 10);
    EXPECT_FALSE(WinIsWindowVisible(child)) << "its frame is hidden";
    EXPECT_FALSE(pmwin::widgetOf(top)->isVisible());
    ASSERT_TRUE(WinShowWindow(top, TRUE));
    EXPECT_TRUE(WinIsWindowVisible(child));
    EXPECT_TRUE(pmwin::widgetOf(child)->isVisible());
    EXPECT_EQ(Of(top, WM_SHOW).size(), 1u);
    ASSERT_TRUE(WinSetWindowPos(child, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE));
    EXPECT_FALSE(WinIsWindowVisible(child));
    EXPECT_FALSE(pmwin::widgetOf(child)->isVisible());
    EXPECT_FALSE(WinQueryWindowULong(child, QWL_STYLE) & WS_VISIBLE);

    ASSERT_TRUE(WinEnableWindow(child, FALSE));
    EXPECT_FALSE(WinIsWindowEnabled(child));
    EXPECT_FALSE(pmwin::widgetOf(child)->isEnabled());
    EXPECT_EQ(Of(child, WM_ENABLE).size(), 1u);
}

// A window hears of every change of its own visibility, however it came,
// and of nothing else.
TEST_F(Geometry, EachChangeOfVisibilityTellsTheWindowOnce)
{
    HWND top = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    HWND child = MakeWindow(top, 0, 0, 10, 10, 0);
    struct Row {
        const char* name;
        std::function<BOOL()> change;
        std::vector<bool> told;  // the WM_SHOW messages since the last row
    } rows[] = {
        {"shown", [&] { return WinShowWindow(child, TRUE); }, {true}},
        {"shown again", [&] { return WinShowWindow(child, TRUE); }, {}},
        {"hidden by its position", [&] { return WinSetWindowPos(child, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE); }, {false}},
        {"hidden again", [&] { return WinSetWindowPos(child, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE); }, {}},
        {"shown by its position", [&] { return WinSetWindowPos(child, HWND_TOP, 5, 5, 0, 0, SWP_MOVE | SWP_SHOW); },
         {true}},
        {"moved while shown", [&] { return WinSetWindowPos(child, HWND_TOP, 6, 6, 0, 0, SWP_MOVE | SWP_SHOW); }, {}},
        {"hidden", [&] { return WinShowWindow(child, FALSE); }, {false}},
    };
    for (const Row& r : rows) {
        received.clear();
        ASSERT_TRUE(r.change()) << r.name;
        std::vector<bool> told;
        for (const Received& m : Of(child, WM_SHOW)) told.push_back(SHORT1FROMMP(m.mp1) != 0);
        EXPECT_EQ(told, r.told) << r.name;
    }
}

TEST_F(Geometry, ZOrderFollowsSetWindowPos)
{
    HWND parent = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    HWND a = MakeWindow(parent, 0, 0, 10, 10);
    HWND b = MakeWindow(parent, 0, 0, 10, 10);
    ASSERT_EQ(WinQueryWindow(parent, QW_TOP), b);
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), a);
    QWidget* pw = pmwin::widgetOf(parent);
    EXPECT_EQ(pw->childAt(5, 95), pmwin::widgetOf(a));
    WinSetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), b);
    EXPECT_EQ(pw->childAt(5, 95), pmwin::widgetOf(b));
}

TEST(Rectangles, PointsInsideIncludeTheBottomLeftEdgesOnly)
{
    const RECTL r = {10, 20, 30, 40};
    struct Row {
        const char* name;
        POINTL p;
        BOOL inside;
    } rows[] = {
        {"bottom-left corner", {10, 20}, TRUE},  {"inside", {29, 39}, TRUE},
        {"right edge", {30, 25}, FALSE},         {"top edge", {15, 40}, FALSE},
        {"left of it", {9, 25}, FALSE},          {"below it", {15, 19}, FALSE},
    };
    for (const Row& row : rows) EXPECT_EQ(WinPtInRect(0, &r, &row.p), row.inside) << row.name;
}

TEST(Rectangles, ArithmeticFollowsPm)
{
    RECTL a = {0, 0, 10, 10}, b = {5, 5, 20, 20}, far = {30, 30, 40, 40}, out;
    EXPECT_TRUE(WinIntersectRect(0, &out, &a, &b));
    EXPECT_EQ(out, (RECTL{5, 5, 10, 10}));
    EXPECT_FALSE(WinIntersectRect(0, &out, &a, &far));
    EXPECT_TRUE(WinIsRectEmpty(0, &out));
    EXPECT_TRUE(WinUnionRect(0, &out, &a, &far));
    EXPECT_EQ(out, (RECTL{0, 0, 40, 40}));
    RECTL empty = {3, 3, 3, 9};
    EXPECT_TRUE(WinIsRectEmpty(0, &empty));
    EXPECT_TRUE(WinUnionRect(0, &out, &empty, &b));
    EXPECT_EQ(out, b) << "an empty rectangle adds nothing";
    RECTL r;
    WinSetRect(0, &r, 1, 2, 3, 4);
    WinInflateRect(0, &r, 1, 2);
    EXPECT_EQ(r, (RECTL{0, 0, 4, 6}));
    WinOffsetRect(0, &r, 10, -1);
    EXPECT_EQ(r, (RECTL{10, -1, 14, 5}));
    EXPECT_TRUE(WinEqualRect(0, &r, &r));
    EXPECT_FALSE(WinEqualRect(0, &r, &a));
}

}  // namespace
