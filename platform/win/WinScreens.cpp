// The connected screens, in the desktop coordinates of the window layer,
// and top-level windows kept on them.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

namespace pmwin {
namespace {

bool screensAreSeen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen");
}

// The frame the desktop put around a shown window of ours, decorated or not.
QMargins framesOfShownWindows(bool frameless)
{
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (!other->isVisible() || !other->windowHandle()) continue;
        if (bool(other->windowFlags() & Qt::FramelessWindowHint) != frameless) continue;
        if (const QMargins m = other->windowHandle()->frameMargins(); !m.isNull()) return m;
    }
    return {};
}

// The frame the desktop put around the window; before it has framed it,
// the one it put around another of ours with the same decorations.
QMargins frameMarginsOf(QWidget* top)
{
    if (QWindow* handle = top->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    return framesOfShownWindows(top->windowFlags() & Qt::FramelessWindowHint);
}

long long areaOf(const QRect& r) { return r.isEmpty() ? 0 : 1LL * r.width() * r.height(); }

QRect workAreaShowingMost(const QRect& frame)
{
    QScreen* best = QGuiApplication::primaryScreen();
    long long shown = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const long long a = areaOf(s->availableGeometry() & frame);
        if (a > shown) {
            best = s;
            shown = a;
        }
    }
    return best ? best->availableGeometry() : QRect();
}

int clampInto(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// Fits the window again once the desktop has framed it: the first time it
// is exposed, when the frame's width is known.
class FrameWatch : public QObject {
public:
    static constexpr const char* name = "pmwin-frame-watch";

    FrameWatch(HWND hwnd, QWindow* window) : QObject(window), hwnd_(hwnd), window_(window)
    {
        setObjectName(QLatin1String(name));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            deleteLater();
            window_->removeEventFilter(this);
            if (Window* w = findWindow(hwnd_, false); w && w->widget && w->widget->isVisible()) fitOnScreen(w);
        }
        return false;
    }

private:
    HWND hwnd_;
    QPointer<QWindow> window_;
};

}  // namespace

QRect fitIntoArea(const QRect& client, const QMargins& frame, const QRect& area)
{
    const int cx = std::max(1, std::min(client.width(), area.width() - frame.left() - frame.right()));
    const int cy = std::max(1, std::min(client.height(), area.height() - frame.top() - frame.bottom()));
    const int x = clampInto(client.x() - frame.left(), cx + frame.left() + frame.right(), area.x(), area.width());
    const int y = clampInto(client.y() - frame.top(), cy + frame.top() + frame.bottom(), area.y(), area.height());
    return QRect(x + frame.left(), y + frame.top(), cx, cy);
}

QSize roomOnScreen()
{
    QScreen* primary = screensAreSeen() ? QGuiApplication::primaryScreen() : nullptr;
    if (!primary) return {};
    return primary->availableGeometry().marginsRemoved(framesOfShownWindows(false)).size();
}

void fitOnScreen(Window* w)
{
    QWidget* top = w->widget;
    if (!screensAreSeen() || !top || !top->isWindow()) return;
    const HWND hwnd = w->hwnd;
    const bool framed = top->windowHandle() && !top->windowHandle()->frameMargins().isNull();
    const QRect client = desktopToQt(w->x, w->y, w->cx, w->cy);
    const QMargins frame = frameMarginsOf(top);
    QRect fitted = fitIntoArea(client, frame, workAreaShowingMost(client.marginsAdded(frame)));
    // Where the compositor places windows, only the size is ours.
    if (!desktopTellsPlaces()) fitted.moveTopLeft(client.topLeft());
    if (fitted != client) {
        const QRect p = primaryScreenRect();
        setWindowRect(w, fitted.x() - p.x(), p.y() + p.height() - (fitted.y() + fitted.height()), fitted.width(),
                      fitted.height(), true, true);
        if ((w = findWindow(hwnd, false))) noteProgramPlace(w);
    }
    if (!framed && desktopTellsPlaces() && (w = findWindow(hwnd, false)) && w->widget) {
        w->widget->winId();
        if (QWindow* window = w->widget->windowHandle(); window && !window->findChild<QObject*>(QLatin1String(FrameWatch::name)))
            new FrameWatch(hwnd, window);
    }
}

}  // namespace pmwin

ULONG WinQueryScreenRects(PRECTL prcl, ULONG cMax)
{
    return queryScreens(prcl, cMax, &QScreen::geometry);
}

ULONG WinQueryScreenWorkAreas(PRECTL prcl, ULONG cMax)
{
    return queryScreens(prcl, cMax, &QScreen::availableGeometry);
}
