// The keyboard focus: which window has it, WM_SETFOCUS to the one losing
// and the one gaining it, and Qt's focus following.
#include <QApplication>
#include <QWidget>

#include "platform/win/WinCore.h"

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
