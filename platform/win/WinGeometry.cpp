// Where widgets go: each window's widget placed at its PM rectangle, shown
// as WS_VISIBLE and its parent allow, and the desktop's moves taken back.
// The only place that flips PM's bottom-left origin for Qt.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "platform/win/WinCore.h"
#include "platform/win/WinWidget.h"

namespace pmwin {
namespace {

int placing = 0;  // the layer itself is moving widgets: their events are echoes

struct Placing {
    Placing() { ++placing; }
    ~Placing() { --placing; }
};

// The widget a window's widget should have as its Qt parent, and whether it
// can be shown at all (the object window and widgetless windows show none).
bool parentWidgetFor(const Window* w, QWidget*& parent)
{
    parent = nullptr;
    if (isTopLevel(w)) return true;
    Window* p = findWindow(w->parent, false);
    if (!p || !p->widget) return false;
    parent = p->widget;
    return true;
}

}  // namespace

QRect primaryScreenRect()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
}

QRect desktopToQt(LONG x, LONG y, LONG cx, LONG cy)
{
    QRect p = primaryScreenRect();
    return QRect(p.x() + x, p.y() + p.height() - (y + cy), cx, cy);
}

QPoint desktopPointToQt(LONG x, LONG y)
{
    QRect p = primaryScreenRect();
    return QPoint(p.x() + x, p.y() + p.height() - 1 - y);
}

POINTL qtPointToDesktop(const QPoint& global)
{
    QRect p = primaryScreenRect();
    return POINTL{global.x() - p.x(), p.y() + p.height() - 1 - global.y()};
}

void windowOriginOnDesktop(const Window* w, LONG& x, LONG& y)
{
    x = y = 0;
    for (int guard = 0; w && guard < 1000; ++guard) {
        x += w->x;
        y += w->y;
        if (isPseudoParent(w->parent)) return;
        w = findWindow(w->parent, false);
    }
}

void placeGeometry(Window* w)
{
    QWidget* widget = w->widget;
    if (!widget) return;
    Placing guard;
    LONG cx = std::max<LONG>(w->cx, 0), cy = std::max<LONG>(w->cy, 0);
    if (isTopLevel(w)) {
        // A window of fixed size takes its new size as the fixed one.
        if (widget->minimumSize() == widget->maximumSize()) widget->setFixedSize(cx, cy);
        widget->setGeometry(desktopToQt(w->x, w->y, cx, cy));
        return;
    }
    Window* p = findWindow(w->parent, false);
    if (!p || !p->widget || widget->parentWidget() != p->widget) return;
    widget->setGeometry(w->x, p->cy - (w->y + cy), cx, cy);
}

void placeChildWidgets(Window* w)
{
    for (HWND h : w->children)
        if (Window* c = findWindow(h, false)) placeGeometry(c);
}

void applyVisibility(Window* w)
{
    QWidget* widget = w->widget;
    if (!widget) return;
    QWidget* parent;
    bool canShow = parentWidgetFor(w, parent) && widget->parentWidget() == parent;
    if (canShow && (w->style & WS_VISIBLE) && isTopLevel(w) && !widget->isVisible()) {
        const HWND hwnd = w->hwnd;
        fitOnScreen(w);
        if (!(w = findWindow(hwnd, false)) || !(widget = w->widget)) return;
    }
    Placing guard;
    widget->setVisible(canShow && (w->style & WS_VISIBLE));
}

void placeWidget(Window* w)
{
    placeGeometry(w);
    applyVisibility(w);
}

void attachWidget(Window* w)
{
    if (w->cls->kind == ClassKind::Widgetless) return;
    QWidget* parent;
    bool canShow = parentWidgetFor(w, parent);
    QWidget* widget = w->widget;
    Placing guard;
    if (!canShow) {
        if (widget) {
            widget->hide();
            widget->setParent(nullptr);
        }
        return;
    }
    Qt::WindowFlags flags = isTopLevel(w) ? Qt::Window : Qt::Widget;
    if (!widget) {
        if (w->cls->kind == ClassKind::Control) return;  // made by its factory at creation
        linkWidget(w, new PmWidget(w->hwnd, parent, flags));
        return;
    }
    if (widget->parentWidget() != parent) {
        Qt::WindowFlags keep = widget->windowFlags() & ~Qt::WindowType_Mask;
        widget->setParent(parent, isTopLevel(w) ? (keep | Qt::Window) : Qt::Widget);
    }
}

void desktopChangedGeometry(Window* w, const QRect& g)
{
    if (placing || isBeingRedecorated(w)) return;
    QRect p = primaryScreenRect();
    LONG x = g.x() - p.x();
    LONG y = p.y() + p.height() - (g.y() + g.height());
    if (x == w->x && y == w->y && g.width() == w->cx && g.height() == w->cy) return;
    setWindowRect(w, x, y, g.width(), g.height(), true, true);
}

void setWindowRect(Window* w, LONG x, LONG y, LONG cx, LONG cy, bool move, bool size)
{
    LONG oldCx = w->cx, oldCy = w->cy;
    if (move) {
        w->x = x;
        w->y = y;
    }
    if (size) {
        w->cx = std::max<LONG>(cx, 0);
        w->cy = std::max<LONG>(cy, 0);
    }
    placeGeometry(w);
    // Children keep their PM position, so their Qt position moves with the
    // parent's height.
    if (oldCy != w->cy) placeChildWidgets(w);
    noteFrameGeometry(w);
    if (oldCx != w->cx || oldCy != w->cy) {
        callProc(w, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(w->cx, w->cy));
    }
}

}  // namespace pmwin
