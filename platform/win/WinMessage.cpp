// Sending and posting messages, the message loop over Qt's event loop, and
// the default window procedure.
#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <deque>

#include "platform/win/WinCore.h"

namespace pmwin {
namespace {

std::deque<QMSG>& queue()
{
    static std::deque<QMSG> q;
    return q;
}

ULONG messageTime()
{
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return static_cast<ULONG>(clock.elapsed());
}

bool matches(const QMSG& q, HWND hwndFilter, ULONG first, ULONG last)
{
    if (hwndFilter && q.hwnd != hwndFilter) return false;
    if (first == 0 && last == 0) return true;
    if (first <= last) return q.msg >= first && q.msg <= last;
    return q.msg >= first || q.msg <= last;  // a range that wraps excludes the middle
}

std::deque<QMSG>::iterator findMessage(HWND hwndFilter, ULONG first, ULONG last)
{
    auto& q = queue();
    return std::find_if(q.begin(), q.end(), [&](const QMSG& m) { return matches(m, hwndFilter, first, last); });
}

bool takeMessage(PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, bool remove)
{
    auto it = findMessage(hwndFilter, first, last);
    if (it == queue().end()) return false;
    QMSG q = *it;
    if (remove) {
        queue().erase(it);
        if (q.msg == WM_TIMER) timerMessageTaken(q.hwnd, SHORT1FROMMP(q.mp1));
    }
    if (pqmsg) *pqmsg = q;
    return true;
}

void wakeEventLoop()
{
    if (QCoreApplication::instance())
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

// Where a child's unprocessed WM_COMMAND or WM_HELP goes next: its owner,
// else its parent; nothing for top-level windows, nor for a frame's client,
// to which the frame itself hands them.
Window* commandTarget(Window* w)
{
    if (isPseudoParent(w->parent)) return nullptr;
    if (w->id == FID_CLIENT && isClass(findWindow(w->parent, false), WC_FRAME)) return nullptr;
    if (Window* o = findWindow(w->owner, false); o && o != w) return o;
    return findWindow(w->parent, false);
}

MRESULT passUp(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    static int depth = 0;
    Window* target = commandTarget(w);
    if (!target || depth > 64) return 0;
    ++depth;
    MRESULT r = callProc(target, msg, mp1, mp2);
    --depth;
    return r;
}

}  // namespace

BOOL postMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    QMSG q = {};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    q.time = messageTime();
    // As PM's queue does: where the last pointer event left the pointer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) q.ptl = queuedPointerPosition();
    queue().push_back(q);
    wakeEventLoop();
    return TRUE;
}

void dropMessagesFor(HWND hwnd)
{
    auto& q = queue();
    // WM_QUIT ends the loop whoever it was posted to.
    q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const QMSG& m) { return m.hwnd == hwnd && m.msg != WM_QUIT; }),
            q.end());
}

void dropTimerMessage(HWND hwnd, ULONG idTimer)
{
    auto& q = queue();
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const QMSG& m) {
                               return m.hwnd == hwnd && m.msg == WM_TIMER && SHORT1FROMMP(m.mp1) == idTimer;
                           }),
            q.end());
}

void clearQueue() { queue().clear(); }

}  // namespace pmwin

using namespace pmwin;

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = findWindow(hwnd);
    return w ? callProc(w, msg, mp1, mp2) : 0;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (hwnd != NULLHANDLE && !findWindow(hwnd)) return FALSE;
    return postMessage(hwnd, msg, mp1, mp2);
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!hmq) {
        setLastError(PMERR_INVALID_HMQ);
        return FALSE;
    }
    return postMessage(NULLHANDLE, msg, mp1, mp2);
}

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast)
{
    for (;;) {
        flushGraveyard();
        QMSG q;
        if (takeMessage(&q, hwndFilter, msgFilterFirst, msgFilterLast, true)) {
            if (pqmsg) *pqmsg = q;
            return q.msg != WM_QUIT;
        }
        if (!QCoreApplication::instance()) {
            // Without an event loop nothing can ever arrive: end the loop.
            if (pqmsg) *pqmsg = QMSG{NULLHANDLE, WM_QUIT, MPVOID, MPVOID, messageTime(), {0, 0}, 0};
            return FALSE;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

BOOL WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl)
{
    flushGraveyard();
    bool remove = fl & PM_REMOVE;
    if (takeMessage(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, remove)) return TRUE;
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return takeMessage(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, remove) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (!pqmsg || !pqmsg->hwnd) return 0;
    // A message for a window destroyed since it was posted is dropped.
    Window* w = findWindow(pqmsg->hwnd, false);
    return w ? callProc(w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2) : 0;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : 0;
}

MRESULT EXPENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
        return 0;
    case WM_COMMAND:
        return passUp(w, msg, mp1, mp2);
    case WM_HELP:
        // The help manager serves the frame's help wherever the request arose
        // (a help menu item posts it to the client).
        if (HWND hwndHelp = associatedHelp(topFrameOf(hwnd))) return WinSendMsg(hwndHelp, HM_EXT_HELP, MPVOID, MPVOID);
        return passUp(w, msg, mp1, mp2);
    case WM_SETWINDOWPARAMS:
        return MRFROMLONG(textFromWindowParams(static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)), w->text));
    case WM_QUERYWINDOWPARAMS:
        return queryTextParams(w->text, static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_PAINT:  // Qt validates the area once the paint event ends
    case WM_SAVEAPPLICATION:
    default:
        return 0;
    }
}
