// Sending and posting, the message loop and the default window procedure.
#include "CoreFixture.h"

#include <QTimer>

namespace {

using Messages = CoreTest;

TEST_F(Messages, SentMessagesArriveAtOncePostedOnesInOrderLater)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    received.clear();
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER + 1, MPFROMLONG(1), MPVOID));
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER + 2, MPFROMLONG(2), MPVOID));
    answer = [](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT& r) {
        if (msg != WM_USER) return false;
        r = MRFROMLONG(LONGFROMMP(mp1) * 2);
        return true;
    };
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, MPFROMLONG(21), MPVOID)), 42u);
    EXPECT_EQ(MessagesOf(hwnd, WM_USER), std::vector<ULONG>{WM_USER}) << "posted messages wait for the loop";
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER + 3, MPVOID, MPVOID));
    Drain();
    EXPECT_EQ(MessagesOf(hwnd, WM_USER), (std::vector<ULONG>{WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    EXPECT_EQ(LONGFROMMP(Of(hwnd, WM_USER + 2)[0].mp1), 2u);
}

TEST_F(Messages, GetMsgReturnsFalseForWmQuitAndLeavesWhatFollows)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID);
    WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
    WinPostMsg(hwnd, WM_USER + 1, MPVOID, MPVOID);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_USER));
    EXPECT_EQ(q.hwnd, hwnd);
    EXPECT_FALSE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_QUIT));
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 1));
}

TEST_F(Messages, GetMsgWaitsInTheEventLoopUntilSomethingIsPosted)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    // Posted from a Qt event while WinGetMsg sleeps in the event loop.
    QTimer::singleShot(20, [hwnd] { WinPostMsg(hwnd, WM_USER + 7, MPFROMLONG(3), MPVOID); });
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 7));
    EXPECT_EQ(LONGFROMMP(q.mp1), 3u);
    WinDispatchMsg(hab, &q);
    EXPECT_EQ(Of(hwnd, WM_USER + 7).size(), 1u);
}

TEST_F(Messages, MessagesForWindowsDestroyedMeanwhileAreDropped)
{
    HWND gone = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    HWND kept = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    WinPostMsg(gone, WM_USER, MPVOID, MPVOID);
    WinPostMsg(kept, WM_USER, MPVOID, MPVOID);
    WinPostMsg(gone, WM_USER + 1, MPVOID, MPVOID);
    WinDestroyWindow(gone);
    received.clear();
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.hwnd, kept);
    EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_FALSE(WinPostMsg(gone, WM_USER, MPVOID, MPVOID));

    // A message that was already taken is not delivered once its window is gone.
    HWND late = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    WinPostMsg(late, WM_USER, MPVOID, MPVOID);
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    WinDestroyWindow(late);
    received.clear();
    EXPECT_EQ(WinDispatchMsg(hab, &q), nullptr);
    EXPECT_TRUE(received.empty());
}

TEST_F(Messages, PeekHonoursWindowAndRangeFiltersAndNoRemove)
{
    HWND a = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    HWND b = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    WinPostMsg(a, WM_USER + 5, MPVOID, MPVOID);
    WinPostMsg(b, WM_USER + 1, MPVOID, MPVOID);
    WinPostMsg(b, WM_USER + 9, MPVOID, MPVOID);
    WinPostQueueMsg(hmq, WM_USER + 2, MPFROMLONG(8), MPVOID);
    struct Row {
        const char* name;
        HWND filter;
        ULONG first, last;
        HWND hwnd;
        ULONG msg;
    } rows[] = {
        {"window filter", b, 0, 0, b, WM_USER + 1},
        {"range filter", NULLHANDLE, WM_USER + 4, WM_USER + 9, a, WM_USER + 5},
        {"both", b, WM_USER + 2, WM_USER + 9, b, WM_USER + 9},
        {"no window", NULLHANDLE, WM_USER + 2, WM_USER + 2, NULLHANDLE, WM_USER + 2},
    };
    for (const Row& r : rows) {
        QMSG q{};
        ASSERT_TRUE(WinPeekMsg(hab, &q, r.filter, r.first, r.last, PM_NOREMOVE)) << r.name;
        EXPECT_EQ(q.hwnd, r.hwnd) << r.name;
        EXPECT_EQ(q.msg, r.msg) << r.name;
    }
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, a, WM_USER + 6, WM_USER + 9, PM_REMOVE));
    int n = 0;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) ++n;
    EXPECT_EQ(n, 4) << "PM_NOREMOVE left every message in place";
}

TEST_F(Messages, DefaultProcedurePassesCommandsAndHelpUpToTheTopWindow)
{
    HWND top = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    HWND middle = MakeWindow(top, 0, 0, 50, 50);
    HWND owner = MakeWindow(top, 60, 0, 20, 20);
    HWND child = WinCreateWindow(middle, recorderClass, nullptr, WS_VISIBLE, 0, 0, 10, 10, owner, HWND_TOP, 1, nullptr,
                                 nullptr);
    HWND orphan = WinCreateWindow(middle, recorderClass, nullptr, WS_VISIBLE, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 2,
                                  nullptr, nullptr);
    for (ULONG msg : {ULONG(WM_COMMAND), ULONG(WM_HELP)}) {
        received.clear();
        WinSendMsg(child, msg, MPFROMSHORT(19), MPFROM2SHORT(CMDSRC_MENU, TRUE));
        EXPECT_EQ(Of(owner, msg).size(), 1u) << "to the owner first";
        EXPECT_EQ(Of(top, msg).size(), 1u) << "then the owner's parent";
        EXPECT_TRUE(Of(middle, msg).empty());
        received.clear();
        WinSendMsg(orphan, msg, MPFROMSHORT(19), MPVOID);
        EXPECT_EQ(Of(middle, msg).size(), 1u) << "without an owner, the parent";
        EXPECT_EQ(Of(top, msg).size(), 1u);
    }
    received.clear();
    WinSendMsg(child, WM_CONTROL, MPFROM2SHORT(1, 1), MPVOID);
    EXPECT_TRUE(Of(owner, WM_CONTROL).empty()) << "only commands and help travel";
}

TEST_F(Messages, DefaultCloseEndsTheLoop)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    EXPECT_EQ(WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID), nullptr);
    EXPECT_EQ(WinSendMsg(hwnd, WM_SAVEAPPLICATION, MPVOID, MPVOID), nullptr);
    EXPECT_EQ(WinSendMsg(hwnd, WM_USER + 50, MPVOID, MPVOID), nullptr);
    QMSG q;
    EXPECT_FALSE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_QUIT));
}

TEST_F(Messages, SendDlgItemMsgReachesTheChildWithThatId)
{
    HWND dlg = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    HWND item = MakeWindow(dlg, 0, 0, 10, 10, WS_VISIBLE, 210);
    WinSendDlgItemMsg(dlg, 210, WM_USER + 3, MPFROMLONG(4), MPVOID);
    ASSERT_EQ(Of(item, WM_USER + 3).size(), 1u);
    EXPECT_EQ(LONGFROMMP(Of(item, WM_USER + 3)[0].mp1), 4u);
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 211, WM_USER + 3, MPVOID, MPVOID), nullptr);
}

}  // namespace
