// Timers: repeated firing, one pending message per timer, stopping,
// restarting, queue timers and nested loops.
#include "CoreFixture.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

constexpr ULONG WM_SENTINEL = WM_USER + 100;

class Timers : public CoreTest {
protected:
    // Runs the message loop until `count` WM_TIMER of (hwnd, id) were
    // dispatched; a generous watchdog ends a loop that would never finish.
    int RunUntilTimers(HWND hwnd, ULONG id, int count)
    {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID); });
        watchdog.start(30000);
        int seen = 0;
        QMSG q;
        while (seen < count && WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
            if (q.msg == WM_TIMER && q.hwnd == hwnd && SHORT1FROMMP(q.mp1) == id) ++seen;
            WinDispatchMsg(hab, &q);
        }
        return seen;
    }

    // Lets Qt run for a while without the PM loop taking anything.
    static void KeepLoopBusy(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // The WM_TIMER messages queued before now.
    int QueuedTimerMessages(HWND hwnd)
    {
        WinPostMsg(hwnd, WM_SENTINEL, MPVOID, MPVOID);
        int n = 0;
        QMSG q;
        while (WinPeekMsg(hab, &q, hwnd, 0, 0, PM_REMOVE) && q.msg != WM_SENTINEL) n += q.msg == WM_TIMER;
        return n;
    }
};

TEST_F(Timers, FireRepeatedlyWithTheirId)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_EQ(WinStartTimer(hab, hwnd, 2, 5), 2u);
    EXPECT_EQ(RunUntilTimers(hwnd, 2, 3), 3);
    auto timers = Of(hwnd, WM_TIMER);
    ASSERT_EQ(timers.size(), 3u);
    for (const Received& r : timers) EXPECT_EQ(SHORT1FROMMP(r.mp1), 2);
}

TEST_F(Timers, AtMostOneMessagePerTimerIsPending)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    HWND other = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_TRUE(WinStartTimer(hab, hwnd, 1, 2));
    ASSERT_TRUE(WinStartTimer(hab, hwnd, 3, 2));
    ASSERT_TRUE(WinStartTimer(hab, other, 1, 2));
    KeepLoopBusy(150);
    EXPECT_EQ(QueuedTimerMessages(hwnd), 2) << "one per timer of the window, however often they fired";
    EXPECT_EQ(QueuedTimerMessages(other), 1);
}

TEST_F(Timers, StoppedTimersSendNothingMore)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_TRUE(WinStartTimer(hab, hwnd, 4, 2));
    KeepLoopBusy(30);
    ASSERT_TRUE(WinStopTimer(hab, hwnd, 4));
    EXPECT_EQ(QueuedTimerMessages(hwnd), 0) << "a pending message goes with the timer";
    KeepLoopBusy(30);
    EXPECT_EQ(QueuedTimerMessages(hwnd), 0);
    EXPECT_FALSE(WinStopTimer(hab, hwnd, 4)) << "already stopped";
}

TEST_F(Timers, StartingAnIdAgainChangesItsInterval)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_TRUE(WinStartTimer(hab, hwnd, 5, 600000));
    ASSERT_TRUE(WinStartTimer(hab, hwnd, 5, 5));
    EXPECT_EQ(RunUntilTimers(hwnd, 5, 2), 2) << "the ten-minute interval was replaced";
}

TEST_F(Timers, QueueTimersPostWithoutAWindow)
{
    ULONG id = WinStartTimer(hab, NULLHANDLE, 0, 5);
    ASSERT_NE(id, 0u);
    QMSG q;
    do {
        ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    } while (q.msg != WM_TIMER);
    EXPECT_EQ(q.hwnd, NULLHANDLE);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), id);
    EXPECT_EQ(WinDispatchMsg(hab, &q), nullptr);
    EXPECT_TRUE(WinStopTimer(hab, NULLHANDLE, id));
}

TEST_F(Timers, ADestroyedWindowsTimersStop)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_TRUE(WinStartTimer(hab, hwnd, 1, 2));
    KeepLoopBusy(20);
    WinDestroyWindow(hwnd);
    KeepLoopBusy(20);
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(WinStartTimer(hab, hwnd, 1, 2), 0u);
}

TEST_F(Timers, ANestedLoopKeepsReceivingThem)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    int nestedTicks = 0;
    answer = [&](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT&) {
        if (h != hwnd || msg != WM_USER) return false;
        // A modal dialog runs its own loop inside a message of the outer one.
        WinStartTimer(hab, hwnd, 9, 5);
        nestedTicks = RunUntilTimers(hwnd, 9, 3);
        WinStopTimer(hab, hwnd, 9);
        return true;
    };
    WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    WinDispatchMsg(hab, &q);
    EXPECT_EQ(nestedTicks, 3);
}

}  // namespace
