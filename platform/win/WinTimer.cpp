// Timers: a QTimer per PM timer that posts WM_TIMER, at most one pending at
// a time per timer.
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "platform/win/WinCore.h"

namespace pmwin {
namespace {

struct Timer {
    HWND hwnd;
    ULONG id;
    std::unique_ptr<QTimer> qt;
    bool pending = false;
};

std::vector<std::unique_ptr<Timer>>& timers()
{
    static std::vector<std::unique_ptr<Timer>> t;
    return t;
}

Timer* findTimer(HWND hwnd, ULONG id)
{
    for (auto& t : timers())
        if (t->hwnd == hwnd && t->id == id) return t.get();
    return nullptr;
}

void fire(Timer* t)
{
    if (t->pending) return;
    t->pending = true;
    postMessage(t->hwnd, WM_TIMER, MPFROMSHORT(t->id), MPVOID);
}

// Ids the system gives to timers of the queue itself (no window).
ULONG nextQueueTimerId()
{
    static ULONG next = 0x7FF0;
    do {
        next = next >= 0x7FFF ? 0x4000 : next + 1;
    } while (findTimer(NULLHANDLE, next));
    return next;
}

void removeTimers(const std::function<bool(const Timer&)>& which)
{
    auto& list = timers();
    for (auto& t : list)
        if (which(*t)) {
            t->qt->stop();
            dropTimerMessage(t->hwnd, t->id);
        }
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<Timer>& t) { return which(*t); }),
               list.end());
}

}  // namespace

void timerMessageTaken(HWND hwnd, ULONG idTimer)
{
    if (Timer* t = findTimer(hwnd, idTimer)) t->pending = false;
}

void stopTimersOf(HWND hwnd)
{
    removeTimers([hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void stopAllTimers()
{
    removeTimers([](const Timer&) { return true; });
}

}  // namespace pmwin

using namespace pmwin;

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout)
{
    if (hwnd && !findWindow(hwnd)) return 0;
    if (!QCoreApplication::instance()) {
        setLastError(PMERR_NO_MSG_QUEUE);
        return 0;
    }
    // A queue timer gets an id of its own, as in PM.
    ULONG id = hwnd ? (idTimer & 0xFFFF) : nextQueueTimerId();
    Timer* t = findTimer(hwnd, id);
    if (!t) {
        auto fresh = std::make_unique<Timer>();
        fresh->hwnd = hwnd;
        fresh->id = id;
        fresh->qt = std::make_unique<QTimer>();
        fresh->qt->setTimerType(Qt::PreciseTimer);
        Timer* raw = fresh.get();
        QObject::connect(fresh->qt.get(), &QTimer::timeout, [raw] { fire(raw); });
        timers().push_back(std::move(fresh));
        t = raw;
    }
    t->qt->start(static_cast<int>(std::min<ULONG>(dtTimeout, 0x7FFFFFFF)));
    return id;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer)
{
    if (hwnd && !findWindow(hwnd)) return FALSE;
    if (!findTimer(hwnd, idTimer & 0xFFFF)) return FALSE;
    removeTimers([&](const Timer& t) { return t.hwnd == hwnd && t.id == (idTimer & 0xFFFF); });
    return TRUE;
}
