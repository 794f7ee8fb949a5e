// The message loop that modal dialogs and message boxes run inside the
// program's own loop, so timers and painting go on while they are open.
#include <QCoreApplication>
#include <QEventLoop>

#include "platform/win/WinCore.h"
#include "platform/win/pmext.h"

namespace pmwin {

namespace {

ULONG modalCount = 0;

// Hands a WM_QUIT back to the queue, so the loop outside this one ends too.
void repostQuit(const QMSG& qmsg)
{
    WinPostMsg(qmsg.hwnd, WM_QUIT, qmsg.mp1, qmsg.mp2);
}

// Delivers every message waiting in the queue. Returns FALSE when one of them
// was WM_QUIT (which is then posted again) and TRUE otherwise. Before each,
// frees the widgets of the windows made after serial and destroyed since: a
// dialog opened from the one this loop serves goes when it closes, not only
// once the outermost loop runs again.
BOOL dispatchWaiting(HAB hab, const std::function<bool()>& done, unsigned long long serial)
{
    QMSG qmsg{};
    for (;;) {
        flushGraveyardAfter(serial);
        if (done() || !WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) break;
        if (qmsg.msg == WM_QUIT) {
            repostQuit(qmsg);
            return FALSE;
        }
        WinDispatchMsg(hab, &qmsg);
    }
    return TRUE;
}

}  // namespace

ModalWait::ModalWait() { ++modalCount; }
ModalWait::~ModalWait() { --modalCount; }

BOOL runNestedLoop(HAB hab, const std::function<bool()>& done)
{
    if (!QCoreApplication::instance()) {
        // Without an event loop, WinGetMsg is the only way to wait.
        QMSG qmsg{};
        while (!done()) {
            if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
                repostQuit(qmsg);
                return FALSE;
            }
            WinDispatchMsg(hab, &qmsg);
        }
        return TRUE;
    }
    // Waiting in Qt rather than in WinGetMsg: what ends a box or a dialog is
    // often a Qt event (a click) that puts nothing in the PM queue.
    const unsigned long long since = newestWindowSerial();
    while (!done()) {
        if (!dispatchWaiting(hab, done, since)) return FALSE;
        if (done()) break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return TRUE;
}

}  // namespace pmwin

ULONG WinQueryModalCount(void) { return pmwin::modalCount; }
