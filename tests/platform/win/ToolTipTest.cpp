// Tooltips: the window is asked for its text just before the desktop shows
// it, in PM coordinates, also while its frame is not active.
#include <QCoreApplication>
#include <QHelpEvent>

#include <cstring>
#include <string>

#include "CoreFixture.h"

namespace {

class ToolTip : public CoreTest {};

// A window whose tooltip counts how often it was asked for.
bool CountingTip(HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT& r)
{
    if (msg != WM_QUERYTOOLTIP) return false;
    size_t asked = 0;
    for (const Received& m : CoreTest::received) asked += m.hwnd == hwnd && m.msg == WM_QUERYTOOLTIP;
    const std::string text = "asked " + std::to_string(asked);
    WinSetToolTip(hwnd, text.c_str());
    r = 0;
    return true;
}

TEST_F(ToolTip, TheWindowSetsItsTextWhenAsked)
{
    HWND frame = MakeWindow(HWND_DESKTOP, 0, 0, 200, 100);
    HWND child = MakeWindow(frame, 10, 10, 80, 40);
    answer = CountingTip;
    CHAR sz[32];
    const POINTL ptl = {5, 30};
    EXPECT_EQ(WinQueryToolTip(child, &ptl, sizeof sz, sz), 7);
    EXPECT_STREQ(sz, "asked 1");
    EXPECT_EQ(WinQueryToolTip(child, &ptl, sizeof sz, sz), 7);
    EXPECT_STREQ(sz, "asked 2") << "asked anew each time";
    const auto asked = Of(child, WM_QUERYTOOLTIP);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(SHORT1FROMMP(asked[0].mp1), 5);
    EXPECT_EQ(SHORT2FROMMP(asked[0].mp1), 30);
    EXPECT_EQ(WinQueryToolTip(child, &ptl, 4, sz), 3) << "cut to the buffer";
    EXPECT_STREQ(sz, "ask");
}

TEST_F(ToolTip, TheDesktopsToolTipEventAsksInPmCoordinates)
{
    HWND frame = MakeWindow(HWND_DESKTOP, 0, 0, 200, 100);
    HWND child = MakeWindow(frame, 10, 10, 80, 40);
    answer = CountingTip;
    QWidget* widget = pmwin::widgetOf(child);
    ASSERT_TRUE(widget);
    // Qt's top-left origin: 3 pixels from the top of a 40-pixel window.
    QHelpEvent event(QEvent::ToolTip, QPoint(6, 3), widget->mapToGlobal(QPoint(6, 3)));
    QCoreApplication::sendEvent(widget, &event);
    const auto asked = Of(child, WM_QUERYTOOLTIP);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(asked[0].mp1), 6);
    EXPECT_EQ(SHORT2FROMMP(asked[0].mp1), 36);
    EXPECT_EQ(widget->toolTip().toStdString(), "asked 1");
    EXPECT_TRUE(pmwin::widgetOf(frame)->testAttribute(Qt::WA_AlwaysShowToolTips))
        << "a clock is read without activating its window";
}

TEST_F(ToolTip, AWindowThatIsNotHasNoneAndOneThatSetsNothingKeepsItsText)
{
    CHAR sz[16] = "x";
    EXPECT_EQ(WinQueryToolTip(NULLHANDLE, nullptr, sizeof sz, sz), 0);
    EXPECT_STREQ(sz, "");
    HWND frame = MakeWindow(HWND_DESKTOP, 0, 0, 200, 100);
    EXPECT_EQ(WinQueryToolTip(frame, nullptr, sizeof sz, sz), 0);
    ASSERT_TRUE(WinSetToolTip(frame, "fixed"));
    EXPECT_EQ(WinQueryToolTip(frame, nullptr, sizeof sz, sz), 5);
    EXPECT_STREQ(sz, "fixed");
}

}  // namespace
