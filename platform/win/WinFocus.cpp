// The keyboard focus: which window has it, WM_SETFOCUS to the one losing
// and the one gaining it, and Qt's focus following; the round that Tab and
// Shift+Tab go in a dialog.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

#include "platform/win/WinCore.h"
#include "platform/win/WinInternal.h"
#include "platform/win/WinWidget.h"

namespace pmwin {
namespace {

HWND& focus()
{
    static HWND h = NULLHANDLE;
    return h;
}

}  // namespace

void changeFocus(HWND hwndNew)
{
    HWND old = focus();
    if (old == hwndNew) return;
    focus() = hwndNew;
    if (Window* o = findWindow(old, false)) callProc(o, WM_SETFOCUS, MPFROMHWND(hwndNew), MPFROMSHORT(FALSE));
    if (Window* n = findWindow(hwndNew, false)) callProc(n, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
}

HWND focusWindow() { return findWindow(focus(), false) ? focus() : NULLHANDLE; }

void forgetFocus(HWND hwnd)
{
    if (focus() == hwnd) focus() = NULLHANDLE;
}

std::vector<HWND> tabStopsIn(const QWidget* container)
{
    std::vector<HWND> stops;
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow()) continue;
        // A combo box or a spin button takes the focus through the box inside it.
        const QWidget* taker = control->focusProxy() ? control->focusProxy() : control;
        if (!(taker->focusPolicy() & Qt::TabFocus) || !control->isEnabled() || !control->isVisibleTo(container))
            continue;
        if (const HWND h = windowOf(control); h && widgetOf(h) == control) stops.push_back(h);
    }
    return stops;
}

HWND stepRound(const std::vector<HWND>& ring, HWND from, bool forward)
{
    const auto at = std::find(ring.begin(), ring.end(), from);
    if (at == ring.end()) return NULLHANDLE;
    const size_t n = ring.size();
    const size_t i = size_t(at - ring.begin());
    return ring[forward ? (i + 1) % n : (i + n - 1) % n];
}

bool focusTabStop(HWND hwnd, bool byKeyboard)
{
    QWidget* widget = widgetOf(hwnd);
    // Styles draw the focus only in a window the keyboard has moved it in.
    if (widget && byKeyboard) widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (!WinSetFocus(HWND_DESKTOP, hwnd)) return false;
    // An entry field reached with the keyboard has its whole text selected,
    // as PM's dialogs do, so that typing replaces it.
    if (auto* field = qobject_cast<QLineEdit*>(widget)) field->selectAll();
    return true;
}

bool focusNextTabStop(QWidget* dialog, bool forward)
{
    if (!isDialog(windowOf(dialog))) return false;
    const std::vector<HWND> ring = tabStopsIn(dialog);
    if (ring.empty()) return false;
    HWND to = stepRound(ring, WinQueryFocus(HWND_DESKTOP), forward);
    if (!to) to = forward ? ring.front() : ring.back();
    return focusTabStop(to, true);
}

}  // namespace pmwin

using namespace pmwin;

BOOL WinSetFocus(HWND, HWND hwndNewFocus)
{
    if (hwndNewFocus == NULLHANDLE || hwndNewFocus == HWND_DESKTOP) {
        changeFocus(NULLHANDLE);
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        return TRUE;
    }
    Window* w = findWindow(hwndNewFocus);
    if (!w) return FALSE;
    changeFocus(hwndNewFocus);
    if (!(w = findWindow(hwndNewFocus, false))) return TRUE;
    if (QWidget* widget = w->widget) {
        if (widget->window()->isVisible()) widget->window()->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    }
    return TRUE;
}

HWND WinQueryFocus(HWND) { return focusWindow(); }
