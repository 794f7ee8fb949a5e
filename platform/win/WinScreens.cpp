// The connected screens, in the desktop coordinates of the window layer.
#include <QGuiApplication>
#include <QScreen>

#include "platform/win/WinCore.h"
#include "platform/win/pmext.h"

namespace {

// Desktop coordinates start at the primary screen's lower left corner, y up.
RECTL toDesktop(const QRect& g, const QRect& primary)
{
    LONG left = g.x() - primary.x();
    LONG bottom = primary.y() + primary.height() - (g.y() + g.height());
    return RECTL{left, bottom, left + g.width(), bottom + g.height()};
}

// Each screen's rectangle as the getter gives it, primary screen first.
ULONG queryScreens(PRECTL prcl, ULONG cMax, QRect (QScreen::*rectOf)() const)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return 0;
    QList<QScreen*> screens = QGuiApplication::screens();
    screens.removeAll(primary);
    screens.prepend(primary);
    const QRect p = primary->geometry();
    ULONG n = 0;
    for (QScreen* s : screens) {
        if (prcl && n < cMax) prcl[n] = toDesktop((s->*rectOf)(), p);
        ++n;
    }
    return n;
}

}  // namespace

ULONG WinQueryScreenRects(PRECTL prcl, ULONG cMax)
{
    return queryScreens(prcl, cMax, &QScreen::geometry);
}

ULONG WinQueryScreenWorkAreas(PRECTL prcl, ULONG cMax)
{
    return queryScreens(prcl, cMax, &QScreen::availableGeometry);
}
