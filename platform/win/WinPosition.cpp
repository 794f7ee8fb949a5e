// Window positions, mapping between windows, visibility, enabling and
// system values.
#include <QApplication>
#include <QImage>
#include <QScreen>

#include <algorithm>

#include "platform/win/WinCore.h"

namespace pmwin {
namespace {

// A window shown for the first time is painted once off screen before it
// maps: its fonts are loaded and its texts laid out by then, so the paint
// that answers the desktop's first expose is quick.
void paintAheadOfFirstShow(const Window* w)
{
    QWidget* widget = w->widget;
    if (!widget || !widget->isWindow() || widget->testAttribute(Qt::WA_WState_Created) || !(w->style & WS_VISIBLE))
        return;
    QImage scratch(widget->size(), QImage::Format_ARGB32_Premultiplied);
    if (!scratch.isNull()) widget->render(&scratch);
}

void reorder(Window* w, HWND hwndInsertBehind)
{
    unlinkFromParent(w);
    linkToParent(w, hwndInsertBehind);
    stackWidget(w, hwndInsertBehind);
}

// Minimise, maximise or restore a top-level window; shown only if it is
// visible or about to be.
void changeWindowState(Window* w, ULONG fl)
{
    QWidget* widget = w->widget;
    if (!widget || !widget->isWindow()) return;
    noteFrameGeometry(w);
    Qt::WindowStates state = widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (fl & SWP_MINIMIZE) {
        state |= Qt::WindowMinimized;
        w->style = (w->style | WS_MINIMIZED) & ~WS_MAXIMIZED;
    } else if (fl & SWP_MAXIMIZE) {
        state |= Qt::WindowMaximized;
        w->style = (w->style | WS_MAXIMIZED) & ~WS_MINIMIZED;
    } else {
        w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
    }
    widget->setWindowState(state);
}

bool originOf(HWND hwnd, LONG& x, LONG& y)
{
    x = y = 0;
    if (isPseudoParent(hwnd)) return true;
    Window* w = findWindow(hwnd);
    if (!w) return false;
    windowOriginOnDesktop(w, x, y);
    return true;
}

}  // namespace

}  // namespace pmwin

using namespace pmwin;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (fl & (SWP_MOVE | SWP_SIZE)) {
        setWindowRect(w, x, y, cx, cy, fl & SWP_MOVE, fl & SWP_SIZE);
        if (!(w = findWindow(hwnd, false))) return TRUE;
        if (fl & SWP_MOVE) noteProgramPlace(w);
    }
    if (fl & SWP_ZORDER) reorder(w, hwndInsertBehind);
    const bool wasShown = w->style & WS_VISIBLE;
    if (fl & SWP_SHOW) w->style |= WS_VISIBLE;
    if (fl & SWP_HIDE) w->style &= ~WS_VISIBLE;
    if (fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) changeWindowState(w, fl);
    if (fl & (SWP_SHOW | SWP_HIDE)) {
        paintAheadOfFirstShow(w);
        if (!(w = findWindow(hwnd, false))) return TRUE;
        applyVisibility(w);
        if (!(w = findWindow(hwnd, false))) return TRUE;
        // As WinShowWindow: a notebook shows its top page this way.
        const bool shown = w->style & WS_VISIBLE;
        if (shown != wasShown) callProc(w, WM_SHOW, MPFROMSHORT(shown ? TRUE : FALSE), MPVOID);
        if (!(w = findWindow(hwnd, false))) return TRUE;
    }
    if ((fl & SWP_ACTIVATE) && w->widget && w->widget->isVisible()) {
        w->widget->window()->raise();
        w->widget->window()->activateWindow();
    }
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    if (!pswp) return FALSE;
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    *pswp = SWP{};
    const POINTL place = knownPlace(w);
    pswp->x = place.x;
    pswp->y = place.y;
    pswp->cx = w->cx;
    pswp->cy = w->cy;
    pswp->hwnd = hwnd;
    if (w->widget && w->widget->isWindow()) {
        Qt::WindowStates s = w->widget->windowState();
        if (s & Qt::WindowMinimized)
            pswp->fl |= SWP_MINIMIZE;
        else if (s & Qt::WindowMaximized)
            pswp->fl |= SWP_MAXIMIZE;
    }
    pswp->fl |= WinIsWindowVisible(hwnd) ? SWP_SHOW : SWP_HIDE;
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest)
{
    if (!prclDest) return FALSE;
    if (hwnd == HWND_DESKTOP) {
        QRect p = primaryScreenRect();
        *prclDest = RECTL{0, 0, p.width(), p.height()};
        return TRUE;
    }
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    *prclDest = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    bool was = w->style & WS_VISIBLE;
    if (fShow)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    applyVisibility(w);
    if (was != bool(fShow) && (w = findWindow(hwnd, false))) callProc(w, WM_SHOW, MPFROMSHORT(fShow ? TRUE : FALSE), MPVOID);
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    if (hwnd == HWND_DESKTOP) return TRUE;
    Window* w = findWindow(hwnd, false);
    for (int guard = 0; w && guard < 1000; ++guard) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (w->parent == HWND_DESKTOP) return TRUE;
        if (w->parent == HWND_OBJECT) return FALSE;
        w = findWindow(w->parent, false);
    }
    return FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    bool was = !(w->style & WS_DISABLED);
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (w->widget) w->widget->setEnabled(fEnable);
    // Moving the focus away from a disabled window runs window procedures,
    // which may have destroyed this one.
    w = findWindow(hwnd, false);
    if (w && was != bool(fEnable)) callProc(w, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), MPVOID);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
    LONG fx, fy, tx, ty;
    if (!originOf(hwndFrom, fx, fy) || !originOf(hwndTo, tx, ty)) return FALSE;
    if (!prgptl && cwpt > 0) return FALSE;
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x += fx - tx;
        prgptl[i].y += fy - ty;
    }
    return TRUE;
}

LONG WinQuerySysValue(HWND, LONG iSysValue)
{
    switch (iSysValue) {
    case SV_CXSCREEN:
        return primaryScreenRect().width();
    case SV_CYSCREEN:
        return primaryScreenRect().height();
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER:
        return 32;
    case SV_CXMOTIONSTART:
    case SV_CYMOTIONSTART:
    case SV_CXDBLCLK:
    case SV_CYDBLCLK:
        return QCoreApplication::instance() ? QApplication::startDragDistance() : 4;
    }
    return 0;
}
