// The widget of a window of a user class or a frame, whose events become
// messages, and the focus of control widgets.
#include "platform/win/WinWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "platform/win/WinCore.h"
#include "platform/win/WinKeys.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

QPoint lastPress;  // global position of the last button press on any window
USHORT keyFlags(Qt::KeyboardModifiers mods)
{
    USHORT fs = 0;
    if (mods & Qt::ShiftModifier) fs |= KC_SHIFT;
    if (mods & Qt::ControlModifier) fs |= KC_CTRL;
    if (mods & Qt::AltModifier) fs |= KC_ALT;
    return fs;
}

class ControlFocusWatcher : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            changeFocus(windowOf(static_cast<QWidget*>(o)));
        } else if (e->type() == QEvent::FocusOut) {
            auto* fe = static_cast<QFocusEvent*>(e);
            HWND self = windowOf(static_cast<QWidget*>(o));
            if (fe->reason() != Qt::PopupFocusReason && self && focusWindow() == self) {
                QWidget* next = QApplication::focusWidget();
                changeFocus(next && next != o ? windowOf(next) : NULLHANDLE);
            }
        }
        return false;
    }
};

}  // namespace

QPoint lastPressPosition() { return lastPress; }

void notePressPosition(const QPoint& global) { lastPress = global; }

void watchControlFocus(QWidget* widget)
{
    static ControlFocusWatcher* watcher = nullptr;
    if (!watcher) watcher = new ControlFocusWatcher;
    widget->installEventFilter(watcher);
}

// --- the widget ------------------------------------------------------------------------

PmWidget::PmWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), hwnd_(hwnd)
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(flags & Qt::Window ? Qt::NoFocus : Qt::ClickFocus);
    setAttribute(Qt::WA_KeyCompression, false);
    // A clock is read without being clicked first.
    if (flags & Qt::Window) setAttribute(Qt::WA_AlwaysShowToolTips);
}

MRESULT PmWidget::send(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = findWindow(hwnd_, false);
    return w ? callProc(w, msg, mp1, mp2) : 0;
}

MPARAM PmWidget::pointParam(const QPoint& qtPos) const
{
    return MPFROM2SHORT(static_cast<SHORT>(qtPos.x()), static_cast<SHORT>(height() - 1 - qtPos.y()));
}

void PmWidget::paintEvent(QPaintEvent* e)
{
    Window* w = findWindow(hwnd_, false);
    if (!w) return;
    beginPaintEvent(w, this, e->region());
    callProc(w, WM_PAINT, MPVOID, MPVOID);
    endPaintEvent(hwnd_);
}

static ULONG buttonMessage(Qt::MouseButton b, ULONG forButton1, ULONG forButton2, ULONG forButton3)
{
    if (b == Qt::LeftButton) return forButton1;
    if (b == Qt::RightButton) return forButton2;
    if (b == Qt::MiddleButton) return forButton3;
    return 0;
}

// Only buttons 1 and 2 drag, as the desktop's drag button does in PM.
static bool dragButton(Qt::MouseButton b)
{
    return b == Qt::LeftButton || b == Qt::RightButton;
}

void PmWidget::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    ULONG msg = buttonMessage(e->button(), WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN);
    if (!msg) return;
    pressButton_ = e->button();
    pressPos_ = e->position().toPoint();
    lastPress = e->globalPosition().toPoint();
    dragged_ = false;
    send(msg, pointParam(pressPos_), MPFROM2SHORT(HT_NORMAL, keyFlags(e->modifiers())));
}

void PmWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    ULONG msg = buttonMessage(e->button(), WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK);
    if (!msg) return;
    // Qt replaces the second press by this event; its release still clicks.
    pressButton_ = e->button();
    pressPos_ = e->position().toPoint();
    dragged_ = false;
    send(msg, pointParam(pressPos_), MPFROM2SHORT(HT_NORMAL, keyFlags(e->modifiers())));
}

void PmWidget::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    QPointer<PmWidget> self(this);
    QPoint pos = e->position().toPoint();
    send(WM_MOUSEMOVE, pointParam(pos), MPFROM2SHORT(HT_NORMAL, keyFlags(e->modifiers())));
    if (!self || !dragButton(pressButton_) || dragged_) return;
    if (!(e->buttons() & pressButton_)) return;
    if ((pos - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
    dragged_ = true;
    send(WM_BEGINDRAG, pointParam(pressPos_), MPFROM2SHORT(TRUE, 0));
}

void PmWidget::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    ULONG up = buttonMessage(e->button(), WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP);
    if (!up) return;
    QPointer<PmWidget> self(this);
    QPoint pos = e->position().toPoint();
    MPARAM mp2 = MPFROM2SHORT(HT_NORMAL, keyFlags(e->modifiers()));
    bool clicked = e->button() == pressButton_ && !dragged_;
    bool endDrag = e->button() == pressButton_ && dragged_;
    if (e->button() == pressButton_) pressButton_ = Qt::NoButton;
    send(up, pointParam(pos), mp2);
    if (!self) return;
    if (endDrag) {
        send(WM_ENDDRAG, pointParam(pos), MPFROM2SHORT(TRUE, 0));
        return;
    }
    if (!clicked) return;
    if (e->button() == Qt::LeftButton) {
        send(WM_BUTTON1CLICK, pointParam(pos), mp2);
        return;
    }
    if (e->button() == Qt::MiddleButton) {
        send(WM_BUTTON3CLICK, pointParam(pos), mp2);
        return;
    }
    send(WM_BUTTON2CLICK, pointParam(pos), mp2);
    if (self) send(WM_CONTEXTMENU, pointParam(pos), MPFROM2SHORT(TRUE, 0));
}

// One WM_VSCROLL per notch of 120 eighths of a degree; a touchpad's small
// steps add up to notches. What the window leaves goes on to its parent.
void PmWidget::wheelEvent(QWheelEvent* e)
{
    const QPoint delta = e->angleDelta();
    // Alt turns the wheel sideways on some desktops.
    wheelRemainder_ += delta.y() ? delta.y() : delta.x();
    const USHORT fs = keyFlags(e->modifiers());
    QPointer<PmWidget> self(this);
    bool taken = false;
    while (self && (wheelRemainder_ >= 120 || wheelRemainder_ <= -120)) {
        const USHORT cmd = wheelRemainder_ > 0 ? SB_LINEUP : SB_LINEDOWN;
        wheelRemainder_ += wheelRemainder_ > 0 ? -120 : 120;
        taken |= send(WM_VSCROLL, MPFROM2SHORT(0, fs), MPFROM2SHORT(0, cmd)) != 0;
    }
    if (taken || !self) e->accept();
    else e->ignore();
}

bool PmWidget::contextMenuKey(const QKeyEvent* e)
{
    if (e->key() != Qt::Key_Menu && !(e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier))) return false;
    // The menu opens at the pointer when it is over the window, else in the middle.
    QPoint pos = mapFromGlobal(QCursor::pos());
    if (!rect().contains(pos)) pos = QPoint(width() / 2, height() / 2);
    send(WM_CONTEXTMENU, pointParam(pos), MPFROM2SHORT(FALSE, 0));
    return true;
}

void PmWidget::sendKey(QKeyEvent* e, bool release)
{
    USHORT fs = keyFlags(e->modifiers());
    if (release) fs |= KC_KEYUP;
    if (e->isAutoRepeat() && !release) fs |= KC_PREVDOWN;
    USHORT vk = virtualKeyOfQtKey(e->key());
    if (vk) fs |= KC_VIRTUALKEY;
    USHORT ch = 0;
    QString text = e->text();
    if (!text.isEmpty()) {
        ch = text.at(0).unicode();
        fs |= KC_CHAR;
    }
    if (!vk && !ch) {
        e->ignore();
        return;
    }
    fs |= KC_SCANCODE;
    auto scan = static_cast<UCHAR>(e->nativeScanCode());
    MRESULT r = send(WM_CHAR, MPFROMSH2CH(fs, 1, scan), MPFROM2SHORT(ch, vk));
    // What the window leaves goes to its parent, as PM passes it on.
    if (r)
        e->accept();
    else
        e->ignore();
}

void PmWidget::keyPressEvent(QKeyEvent* e)
{
    Window* w = findWindow(hwnd_, false);
    if (!w) return;
    if (contextMenuKey(e)) {
        e->accept();
        return;
    }
    if (isClass(w, WC_FRAME) && frameKey(w, e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    sendKey(e, false);
}

void PmWidget::keyReleaseEvent(QKeyEvent* e) { sendKey(e, true); }

void PmWidget::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    changeFocus(hwnd_);
}

void PmWidget::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    // A pop-up menu takes Qt's focus for a while; in PM the window keeps it.
    if (e->reason() == Qt::PopupFocusReason || focusWindow() != hwnd_) return;
    QWidget* next = QApplication::focusWidget();
    changeFocus(next && next != this ? windowOf(next) : NULLHANDLE);
}

void PmWidget::followDesktop()
{
    if (!isWindow()) return;
    if (Window* w = findWindow(hwnd_, false)) desktopChangedGeometry(w, geometry());
}

void PmWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    followDesktop();
}

void PmWidget::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    followDesktop();
}

// The window brings its tooltip up to date before Qt shows it.
bool PmWidget::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) send(WM_QUERYTOOLTIP, pointParam(static_cast<QHelpEvent*>(e)->pos()), MPVOID);
    return QWidget::event(e);
}

bool PmWidget::focusNextPrevChild(bool next)
{
    if (isWindow() && focusNextTabStop(this, next)) return true;
    return QWidget::focusNextPrevChild(next);
}

void PmWidget::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        if (Window* w = findWindow(hwnd_, false)) noteFrameGeometry(w);
    }
    if (e->type() == QEvent::ActivationChange || e->type() == QEvent::EnabledChange) focusClientOfActiveFrame();
}

// An active frame keeps the focus inside itself, on its client when nothing
// else there has it, so the keyboard (the Menu key, Shift+F10) reaches the
// program at start and again after a dialog.
void PmWidget::focusClientOfActiveFrame()
{
    if (!isWindow() || !isActiveWindow() || !isEnabled()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus))) return;
    Window* w = findWindow(hwnd_, false);
    if (!w || !isClass(w, WC_FRAME)) return;
    if (HWND client = WinWindowFromID(hwnd_, FID_CLIENT)) WinSetFocus(HWND_DESKTOP, client);
}

void PmWidget::closeEvent(QCloseEvent* e)
{
    // The program decides: the request becomes WM_CLOSE. A window disabled
    // by a modal dialog cannot be closed, as in PM.
    e->ignore();
    if (isEnabled() && findWindow(hwnd_, false)) postMessage(hwnd_, WM_CLOSE, MPVOID, MPVOID);
}

}  // namespace pmwin
