// What a screen reader finds of the windows of user classes: the role, name,
// text and item order that their window procedures answer, and text changes
// passed on at most once in each minute of the program's clock.
#include <QAccessible>

#include <cstring>
#include <string>

#include "CoreFixture.h"

namespace {

class Accessible : public CoreTest {
protected:
    static inline HWND list = NULLHANDLE;
    static inline HWND items[3] = {};
    static inline std::string itemText = "12:00";
    static inline bool answering = true;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CoreTest::SetUp());
        itemText = "12:00";
        answering = true;
        frame_ = MakeWindow(HWND_DESKTOP, 0, 0, 300, 200);
        list = MakeWindow(frame_, 0, 0, 300, 200);
        for (LONG i = 0; i < 3; ++i) items[i] = MakeWindow(list, 0, i * 50, 300, 50, WS_VISIBLE, 10 + i);
        answer = Answer;
    }

    void TearDown() override
    {
        WinRecordAccessibleEvents(FALSE);
        WinUseSystemClock();
        CoreTest::TearDown();
    }

    static QAccessibleInterface* Of(HWND hwnd) { return QAccessible::queryAccessibleInterface(pmwin::widgetOf(hwnd)); }

    static ULONG TextEvents(HWND hwnd)
    {
        WINACCEVENTS events;
        WinTakeAccessibleEvents(hwnd, &events);
        return events.cTextChanged;
    }

    HWND frame_ = NULLHANDLE;

private:
    static MRESULT Copy(const std::string& text, MPARAM mp1, MPARAM mp2)
    {
        auto* psz = static_cast<char*>(PVOIDFROMMP(mp2));
        std::snprintf(psz, SHORT2FROMMP(mp1), "%s", text.c_str());
        return MRFROMLONG(static_cast<LONG>(std::strlen(psz)));
    }

    // The list reads its items from the top down, the last made first.
    static bool Answer(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT& r)
    {
        if (!answering) return false;
        const bool isList = hwnd == list;
        const ULONG id = WinQueryWindowUShort(hwnd, QWS_ID);
        switch (msg) {
        case WM_QUERYACCROLE:
            if (!isList && !id) return false;
            r = MRFROMLONG(isList ? ACCROLE_LIST : ACCROLE_LISTITEM);
            return true;
        case WM_QUERYACCTEXT:
            if (SHORT1FROMMP(mp1) == ACCT_NAME)
                r = Copy(isList ? "Clocks" : "Clock " + std::to_string(id), mp1, mp2);
            else
                r = Copy(isList ? "" : itemText + " at " + std::to_string(id), mp1, mp2);
            return true;
        case WM_QUERYACCCHILDREN:
            if (!isList) return false;
            for (int i = 0; i < 3; ++i) static_cast<HWND*>(PVOIDFROMMP(mp1))[i] = items[2 - i];
            r = MRFROMLONG(3);
            return true;
        }
        return false;
    }
};

TEST_F(Accessible, TheWindowProcedureGivesRoleNameTextAndOrder)
{
    QAccessibleInterface* iface = Of(list);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Clocks");
    ASSERT_EQ(iface->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* item = iface->child(i);
        ASSERT_TRUE(item) << i;
        EXPECT_EQ(item->object(), pmwin::widgetOf(items[2 - i])) << "read from the top down";
        EXPECT_EQ(iface->indexOfChild(item), i);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_TRUE(item->state().focusable);
        ASSERT_TRUE(item->textInterface());
        EXPECT_EQ(item->textInterface()->text(0, -1).toStdString(), "12:00 at " + std::to_string(12 - i));
    }
    pmwin::widgetOf(frame_)->activateWindow();
    WinSetFocus(HWND_DESKTOP, items[1]);
    QApplication::processEvents();
    ASSERT_TRUE(iface->focusChild());
    EXPECT_EQ(iface->focusChild()->object(), pmwin::widgetOf(items[1]));
    EXPECT_TRUE(iface->focusChild()->state().focused);
}

// Qt keeps an interface as long as its widget, also one it met before the
// window procedure could answer.
TEST_F(Accessible, TheRoleIsAskedEachTimeAndAPlainWindowStaysAWidget)
{
    answering = false;
    QAccessibleInterface* iface = Of(items[0]);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Client);
    EXPECT_FALSE(iface->textInterface());
    answering = true;
    EXPECT_EQ(Of(items[0]), iface);
    EXPECT_EQ(iface->role(), QAccessible::ListItem);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Clock 10");
    WINACCINFO info;
    ASSERT_TRUE(WinQueryAccessible(frame_, &info));
    EXPECT_EQ(info.ulRole, 0u) << "a frame is Qt's own window";
    EXPECT_FALSE(WinQueryAccessible(NULLHANDLE, &info));
}

TEST_F(Accessible, ATextChangeIsHeardAtMostOnceInEachMinute)
{
    WinRecordAccessibleEvents(TRUE);
    const long long start = 1798113600LL * 1000 + 5000;  // 12:00:05
    ASSERT_TRUE(WinSetSimulatedClock(start, 1));
    ASSERT_TRUE(WinHoldClock(TRUE));
    struct Step {
        const char* name;
        long long atMs;  // since start
        const char* text;
        ULONG heard;
    } steps[] = {
        {"the first change", 0, "12:00", 1},
        {"again within the minute", 1000, "12:01", 0},
        {"the next minute, a second sooner into it", 59000, "12:02", 1},
        {"the same text in another minute", 130000, "12:02", 0},
        {"a new text in that minute", 131000, "12:03", 1},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(WinSetSimulatedClock(start + s.atMs, 1));
        ASSERT_TRUE(WinHoldClock(TRUE));
        itemText = s.text;
        EXPECT_TRUE(WinAccessibleTextChanged(items[0])) << s.name;
        EXPECT_TRUE(WinAccessibleTextChanged(items[0])) << s.name;
        EXPECT_EQ(TextEvents(items[0]), s.heard) << s.name;
    }
    EXPECT_EQ(TextEvents(items[1]), 0u) << "each window on its own";
    EXPECT_FALSE(WinAccessibleTextChanged(NULLHANDLE));
}

}  // namespace
