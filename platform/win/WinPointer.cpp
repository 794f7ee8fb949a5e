// The pointer position as the message queue knows it: the global position of
// the last pointer event the application saw, kept by an application-wide
// event filter. Posting a message then costs no round trip to the display
// server; WinQueryPointerPos asks the server for callers that need the
// position of this very moment.
#include <QCursor>
#include <QGuiApplication>
#include <QSinglePointEvent>

#include "platform/win/WinCore.h"

namespace pmwin {
namespace {

QPoint lastPointer;  // Qt's global coordinates

class PointerTracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Mouse, enter, hover, wheel and tablet events all carry one point.
        if (e->isSinglePointEvent()) lastPointer = static_cast<QSinglePointEvent*>(e)->globalPosition().toPoint();
        return false;
    }
};

}  // namespace

void trackPointer()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    static const char* const trackerName = "pmwin.pointerTracker";
    if (!app || app->findChild<QObject*>(trackerName, Qt::FindDirectChildrenOnly)) return;
    auto* tracker = new PointerTracker(app);
    tracker->setObjectName(trackerName);
    app->installEventFilter(tracker);
    // Once, so that messages posted before the first pointer event carry a
    // real position too.
    lastPointer = QCursor::pos();
}

POINTL queuedPointerPosition()
{
    return qtPointToDesktop(lastPointer);
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinQueryPointerPos(HWND, PPOINTL pptl)
{
    if (!pptl || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return FALSE;
    *pptl = qtPointToDesktop(QCursor::pos());
    return TRUE;
}
