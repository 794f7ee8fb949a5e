// What lets a test stand in for the user of a modal dialog: a hook called as
// the dialog starts to wait for input, a search for a control anywhere inside
// it (also on a notebook's pages), and keys delivered as the keyboard would.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <deque>

#include "platform/win/WinKeys.h"
#include "platform/win/controls/ControlCommon.h"
#include "platform/win/pmext.h"

namespace pmwin {

namespace {

struct ModalHook {
    PFNDLGHOOK pfn = nullptr;
    PVOID pUser = nullptr;
};

ModalHook& modalHook()
{
    static ModalHook hook;
    return hook;
}

// Characters come without a virtual key.
int qtKeyOf(USHORT vk, USHORT ch)
{
    if (vk) return qtKeyOfVirtualKey(vk);
    return ch ? QChar(ch).toUpper().unicode() : 0;
}

Qt::KeyboardModifiers modifiersOf(USHORT fs)
{
    Qt::KeyboardModifiers mods;
    if (fs & KC_SHIFT) mods |= Qt::ShiftModifier;
    if (fs & KC_CTRL) mods |= Qt::ControlModifier;
    if (fs & KC_ALT) mods |= Qt::AltModifier;
    return mods;
}

bool isSelfOrAncestor(const QWidget* ancestor, const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

// A shortcut of the layer (accelerators, page keys, mnemonics of labels)
// that the key sequence would trigger with the focus on target.
QShortcut* shortcutFor(QWidget* target, const QKeySequence& sequence)
{
    QShortcut* found = nullptr;
    for (QShortcut* s : target->window()->findChildren<QShortcut*>()) {
        auto* owner = qobject_cast<QWidget*>(s->parent());
        if (!s->isEnabled() || !owner || !owner->isVisible() || !s->keys().contains(sequence)) continue;
        const bool applies = s->context() == Qt::WindowShortcut || s->context() == Qt::ApplicationShortcut ||
                             (s->context() == Qt::WidgetWithChildrenShortcut && isSelfOrAncestor(owner, target)) ||
                             owner == target;
        if (!applies) continue;
        if (found) return nullptr;  // ambiguous: the keyboard would trigger neither
        found = s;
    }
    return found;
}

void deliverKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent override(QEvent::ShortcutOverride, key, mods, text);
    QCoreApplication::sendEvent(target, &override);
    if (!override.isAccepted()) {
        if (QShortcut* s = shortcutFor(target, QKeySequence(QKeyCombination(mods, Qt::Key(key))))) {
            emit s->activated();
            return;
        }
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

}  // namespace

void runModalDialogHook(HWND hwndDlg)
{
    const ModalHook hook = modalHook();
    if (hook.pfn) hook.pfn(hwndDlg, hook.pUser);
}

}  // namespace pmwin

using namespace pmwin;

PFNDLGHOOK WinSetModalDialogHook(PFNDLGHOOK pfn, PVOID pUser)
{
    const PFNDLGHOOK previous = modalHook().pfn;
    modalHook() = ModalHook{pfn, pUser};
    return previous;
}

HWND WinFindDlgItem(HWND hwndAncestor, ULONG id)
{
    if (!WinIsWindow(currentHab(), hwndAncestor)) return NULLHANDLE;
    std::deque<HWND> next{hwndAncestor};
    while (!next.empty()) {
        const HWND parent = next.front();
        next.pop_front();
        for (HWND h = WinQueryWindow(parent, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
            if (WinQueryWindowUShort(h, QWS_ID) == id) return h;
            next.push_back(h);
        }
    }
    return NULLHANDLE;
}

BOOL WinSimulateKey(HWND hwnd, USHORT fsModifiers, USHORT vk, USHORT ch)
{
    // The layer's own focus, which holds also while the desktop has not
    // activated the window yet.
    QWidget* focus = widgetOf(WinQueryFocus(HWND_DESKTOP));
    QWidget* target = hwnd ? widgetOf(hwnd) : focus;
    if (target && focus && isSelfOrAncestor(target, focus)) target = focus;
    // The keyboard gives a control's keys to the widget it hands its focus
    // to (a combo box's own box).
    while (target && target->focusProxy()) target = target->focusProxy();
    const int key = qtKeyOf(vk, ch);
    if (!target || !key) return FALSE;
    const QString text = ch ? QString(QChar(ch)) : QString();
    try {
        deliverKey(target, key, modifiersOf(fsModifiers), text);
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}
