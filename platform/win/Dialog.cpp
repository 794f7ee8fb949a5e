// Dialogs from templates: a frame whose window procedure is the dialog
// procedure, its controls in dialog units, WM_INITDLG, the modal loop, and
// the default dialog procedure (OK/Cancel commands, Enter, Esc, close, help).
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/DialogLabels.h"
#include "platform/win/DialogLayout.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinKeys.h"
#include "platform/win/WinText.h"
#include "platform/win/WinWidget.h"

namespace pmwin {

namespace {

struct DialogState {
    PFNWP frameProc = nullptr;  // the frame's class procedure, for what dialogs pass on
    HMODULE hmod = NULLHANDLE;
    bool dismissed = false;
    ULONG result = DID_ERROR;
    HWND disabledOwner = NULLHANDLE;  // the frame WinProcessDlg disabled
    HWND focusBefore = NULLHANDLE;    // the focus when the dialog was loaded
};

std::unordered_map<HWND, DialogState>& dialogs()
{
    static std::unordered_map<HWND, DialogState> table;
    return table;
}

DialogState* dialogState(HWND hwnd)
{
    auto it = dialogs().find(hwnd);
    return it == dialogs().end() ? nullptr : &it->second;
}

// Entries of dialogs whose procedure swallowed WM_DESTROY.
void forgetDeadDialogs()
{
    std::erase_if(dialogs(), [](const auto& entry) { return !WinIsWindow(currentHab(), entry.first); });
}

// Keys a dialog answers whichever control has the focus. They reach the
// dialog's widget when the focused control leaves them, and go to the dialog
// procedure as WM_CHAR.
class DialogKeys : public QObject {
public:
    DialogKeys(HWND hwnd, QWidget* w) : QObject(w), hwnd_(hwnd) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const USHORT vk = virtualKeyOf(*key);
        if (!vk) return false;
        const USHORT ch = vk == VK_ESC ? 0x1B : (vk == VK_NEWLINE || vk == VK_ENTER) ? '\r' : 0;
        const USHORT fs = KC_VIRTUALKEY | (ch ? KC_CHAR : 0);
        WinSendMsg(hwnd_, WM_CHAR, MPFROMSH2CH(fs, 1, 0), MPFROM2SHORT(ch, vk));
        return true;
    }

private:
    HWND hwnd_;

    // The keys a dialog answers, without modifiers (the keypad aside).
    static USHORT virtualKeyOf(const QKeyEvent& key)
    {
        if (key.modifiers() & ~Qt::KeypadModifier) return 0;
        const USHORT vk = virtualKeyOfQtKey(key.key());
        return vk == VK_ESC || vk == VK_NEWLINE || vk == VK_ENTER || vk == VK_F1 ? vk : 0;
    }
};

// The smallest point size a dialog is made with to fit the screen.
constexpr long MIN_FIT_POINTS = 5;

// The template's font, or where the dialog would not fit the screen's work
// area ("9.WarpSans" at a large scale on a small screen) the same face a
// size smaller that lets it fit: the dialog units shrink with the font, so
// all of the dialog stays in reach.
std::string fontThatFits(const RESDIALOG& dlg, HWND hwndParent)
{
    if (!dlg.pszFont) return {};
    char* face = nullptr;
    long points = std::strtol(dlg.pszFont, &face, 10);
    const QSize room = hwndParent == HWND_DESKTOP ? roomOnScreen() : QSize();
    if (room.isEmpty() || *face != '.') return dlg.pszFont;
    for (;; --points) {
        const std::string font = std::to_string(points) + face;
        const PixelRect r = toPixels(dialogUnitsOf(fontFromNameSize(font.c_str())), 0, 0, dlg.cx, dlg.cy);
        if ((r.cx <= room.width() && r.cy <= room.height()) || points <= MIN_FIT_POINTS) return font;
    }
}

QFont dialogFontOf(const std::string& font, HWND hwndParent)
{
    if (!font.empty()) return fontFromNameSize(font.c_str());
    CHAR szFont[128] = "";
    ULONG idFound = 0;
    if (hwndParent != HWND_DESKTOP &&
        WinQueryPresParam(hwndParent, PP_FONTNAMESIZE, 0, &idFound, sizeof szFont - 1, szFont, 0) > 0)
        return fontFromNameSize(szFont);
    return fontFromNameSize(nullptr);
}

void setFontParam(HWND hwnd, PCSZ pszFont)
{
    if (pszFont) WinSetPresParam(hwnd, PP_FONTNAMESIZE, ULONG(std::strlen(pszFont) + 1), const_cast<char*>(pszFont));
}

HWND createFrame(const RESDIALOG& dlg, HWND hwndParent, HWND hwndOwner, HMODULE hmod, const DialogUnits& units)
{
    const PixelRect r = toPixels(units, dlg.x, dlg.y, dlg.cx, dlg.cy);
    // A dialog border makes the desktop treat the window as a dialog: no
    // minimise or maximise buttons, no taskbar entry.
    ULONG flCreate = dlg.flCreateFlags | ((dlg.flStyle & FS_DLGBORDER) ? FCF_DLGBORDER : 0);
    FRAMECDATA fcd{sizeof(FRAMECDATA), flCreate, USHORT(hmod), USHORT(dlg.id)};
    // Frame controls stand for the desktop's decorations, which only a
    // top-level window has; a dialog inside a window (a notebook page) has none.
    PVOID pCtlData = hwndParent == HWND_DESKTOP ? &fcd : nullptr;
    return WinCreateWindow(hwndParent, WC_FRAME, translatedText(dlg.pszTitle), dlg.flStyle & ~WS_VISIBLE, r.x, r.y,
                           r.cx, r.cy, hwndOwner, HWND_TOP, dlg.id, pCtlData, nullptr);
}

// An item's own colours as the PRESPARAMS that WinCreateWindow takes; empty
// when it has none.
std::vector<BYTE> presParamsOf(const RESPRESCOLOR* colors)
{
    std::vector<BYTE> out;
    if (!colors || !colors->id) return out;
    auto append = [&out](const void* p, size_t cb) {
        const BYTE* b = static_cast<const BYTE*>(p);
        out.insert(out.end(), b, b + cb);
    };
    ULONG total = 0;
    append(&total, sizeof total);
    for (const RESPRESCOLOR* c = colors; c->id; ++c) {
        const ULONG cb = sizeof c->rgb;
        append(&c->id, sizeof c->id);
        append(&cb, sizeof cb);
        append(&c->rgb, sizeof c->rgb);
    }
    total = ULONG(out.size() - sizeof total);
    std::memcpy(out.data(), &total, sizeof total);
    return out;
}

// Creates the controls in template order, which is also the tab order, and
// gives them their labels. Returns FALSE when one cannot be made;
// *phwndFirstTab is the first tab stop.
BOOL createControls(HWND hwndDlg, const RESDIALOG& dlg, const DialogUnits& units, HWND* phwndFirstTab)
{
    *phwndFirstTab = NULLHANDLE;
    std::vector<HWND> hwnds;
    for (ULONG i = 0; i < dlg.cItems; ++i) {
        const RESDLGITEM& item = dlg.items[i];
        const PixelRect r = toPixels(units, item.x, item.y, item.cx, item.cy);
        std::vector<BYTE> presParams = presParamsOf(item.pColors);
        const HWND hwnd = WinCreateWindow(hwndDlg, item.pszClass, translatedText(item.pszText), item.flStyle, r.x, r.y,
                                          r.cx, r.cy, hwndDlg, HWND_TOP, item.id, const_cast<PVOID>(item.pCtlData),
                                          presParams.empty() ? nullptr : presParams.data());
        if (!hwnd) return FALSE;
        setFontParam(hwnd, item.pszFont);
        if (!*phwndFirstTab && (item.flStyle & WS_TABSTOP)) *phwndFirstTab = hwnd;
        hwnds.push_back(hwnd);
    }
    labelControls(dlg, hwnds);
    lineUpTextsWithFields(dlg, hwnds);
    return TRUE;
}

// A top-level dialog stays above its owner's window, as the desktop is told.
void keepAboveOwner(HWND hwndDlg, HWND hwndOwner)
{
    QWidget* dialog = widgetOf(hwndDlg);
    QWidget* owner = widgetOf(topFrameOf(hwndOwner));
    if (!dialog || !owner || !dialog->isWindow() || dialog == owner->window()) return;
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(owner->window()->windowHandle());
}

// Qt takes any window of ours for a plain pane; a frame with a dialog border
// is a dialog, named by its title as Qt names every window. Decided from the
// window type, which is set before Qt first asks (the title is set during
// creation).
QAccessibleInterface* dialogAccessible(const QString&, QObject* object)
{
    auto* w = qobject_cast<PmWidget*>(object);
    if (!w || !w->isWindow() || w->windowType() != Qt::Dialog) return nullptr;
    return new QAccessibleWidget(w, QAccessible::Dialog);
}

// Qt forgets its factories with its application, and installs one only once.
void installDialogAccessible()
{
    QAccessible::installFactory(dialogAccessible);
}

// PM's dialogs show where the focus is from the start, not only once Tab
// was pressed; a click hides it again until a key moves it. Qt forgets the
// mark while a window is first shown, so it is set once the dialog shows.
void showFocusFromTheStart(HWND hwndDlg)
{
    QWidget* w = widgetOf(hwndDlg);
    if (w && w->isWindow() && w->isVisible()) w->setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace

HWND loadDialogTemplate(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, const RESDIALOG* dlg,
                        PVOID pCreateParams)
{
    forgetDeadDialogs();
    installDialogAccessible();
    if (!hwndParent) hwndParent = HWND_DESKTOP;
    const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
    const std::string font = fontThatFits(*dlg, hwndParent);
    const DialogUnits units = dialogUnitsOf(dialogFontOf(font, hwndParent));
    const HWND hwnd = createFrame(*dlg, hwndParent, hwndOwner, hmod, units);
    if (!hwnd) return NULLHANDLE;
    if (!font.empty()) setFontParam(hwnd, font.c_str());

    dialogs()[hwnd].hmod = hmod;  // icons of the controls come from this module
    dialogs()[hwnd].focusBefore = focusBefore;
    HWND hwndFirstTab = NULLHANDLE;
    if (!createControls(hwnd, *dlg, units, &hwndFirstTab)) {
        // The dialog procedure never saw WM_INITDLG, so it is not told either.
        dialogs().erase(hwnd);
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }
    // Only now the dialog procedure takes over the frame, as the first
    // message it sees is WM_INITDLG.
    dialogs()[hwnd].frameProc = WinSubclassWindow(hwnd, pfnDlgProc ? pfnDlgProc : WinDefDlgProc);
    if (QWidget* w = widgetOf(hwnd)) new DialogKeys(hwnd, w);
    keepAboveOwner(hwnd, hwndOwner);
    const bool focusSet = LONGFROMMR(WinSendMsg(hwnd, WM_INITDLG, MPFROMHWND(hwndFirstTab), pCreateParams)) != 0;
    if (!WinIsWindow(currentHab(), hwnd)) return NULLHANDLE;
    const DialogState* after = dialogState(hwnd);
    if ((dlg->flStyle & WS_VISIBLE) && after && !after->dismissed) WinShowWindow(hwnd, TRUE);
    showFocusFromTheStart(hwnd);
    if (!focusSet && hwndFirstTab) WinSetFocus(HWND_DESKTOP, hwndFirstTab);
    return hwnd;
}

namespace {

HWND loadDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    const RESDIALOG* dlg = findDialog(hmod, idDlg);
    if (!dlg) {
        setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    return loadDialogTemplate(hwndParent, hwndOwner, pfnDlgProc, hmod, dlg, pCreateParams);
}

// Window-modal: the owner's frame takes no input while the dialog runs.
void disableOwner(HWND hwndDlg, DialogState& state)
{
    const HWND owner = topFrameOf(WinQueryWindow(hwndDlg, QW_OWNER));
    if (!owner || owner == topFrameOf(hwndDlg) || !WinIsWindowEnabled(owner)) return;
    WinEnableWindow(owner, FALSE);
    state.disabledOwner = owner;
}

void enableOwner(DialogState& state)
{
    if (state.disabledOwner) WinEnableWindow(state.disabledOwner, TRUE);
    state.disabledOwner = NULLHANDLE;
}

bool isInside(HWND hwnd, HWND hwndAncestor)
{
    for (int depth = 0; hwnd && depth < 64; ++depth, hwnd = WinQueryWindow(hwnd, QW_PARENT))
        if (hwnd == hwndAncestor) return true;
    return false;
}

// The focus goes back to the window that had it when the dialog came (the
// button that opened it), as in PM: disabling the owner took it from there.
// Not when the user has put it somewhere else meanwhile.
void restoreFocus(const DialogState& state, HWND hwndDlg)
{
    const HWND before = state.focusBefore;
    if (!before || isInside(before, hwndDlg) || !WinIsWindow(currentHab(), before)) return;
    if (!WinIsWindowVisible(before) || !WinIsWindowEnabled(before)) return;
    const HWND now = WinQueryFocus(HWND_DESKTOP);
    if (now && !isInside(now, hwndDlg) && now != before) return;
    WinSetFocus(HWND_DESKTOP, before);
}

// Enter: the push button with the focus, else the default push button, else
// the OK command.
void pressDefaultButton(HWND hwndDlg)
{
    const HWND focus = windowOf(QApplication::focusWidget());
    if (focus && isPushButton(focus, nullptr) && WinQueryWindow(focus, QW_PARENT) == hwndDlg) {
        WinSendMsg(focus, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
        return;
    }
    if (QWidget* w = widgetOf(hwndDlg)) {
        for (QObject* child : w->children()) {
            auto* cw = qobject_cast<QWidget*>(child);
            const HWND hwnd = cw ? windowOf(cw) : NULLHANDLE;
            bool fDefault = false;
            if (hwnd && isPushButton(hwnd, &fDefault) && fDefault && cw->isVisible() && cw->isEnabled()) {
                WinSendMsg(hwnd, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
                return;
            }
        }
    }
    WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
}

// The help instance of the dialog, or of the first window up its owners and
// parents that has one.
HWND helpInstanceFor(HWND hwnd)
{
    for (int depth = 0; hwnd && hwnd != HWND_DESKTOP && depth < 64; ++depth) {
        const HWND frame = topFrameOf(hwnd);
        if (const HWND help = associatedHelp(hwnd)) return help;
        if (frame && frame != hwnd)
            if (const HWND help = associatedHelp(frame)) return help;
        const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        hwnd = owner ? owner : WinQueryWindow(hwnd, QW_PARENT);
    }
    return NULLHANDLE;
}

MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const DialogState* state = dialogState(hwnd);
    if (state && state->frameProc) return state->frameProc(hwnd, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT onChar(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return passOn(hwnd, WM_CHAR, mp1, mp2);
    switch (SHORT2FROMMP(mp2)) {
    case VK_ESC:
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        return MRFROMLONG(TRUE);
    case VK_NEWLINE:
    case VK_ENTER:
        pressDefaultButton(hwnd);
        return MRFROMLONG(TRUE);
    case VK_F1:
        WinPostMsg(hwnd, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return MRFROMLONG(TRUE);
    default:
        return passOn(hwnd, WM_CHAR, mp1, mp2);
    }
}

MRESULT onHelp(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (associatedHelp(hwnd)) return passOn(hwnd, WM_HELP, mp1, mp2);
    if (const HWND help = helpInstanceFor(hwnd)) WinSendMsg(help, HM_EXT_HELP, MPVOID, MPVOID);
    return 0;
}

MRESULT onDestroy(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    MRESULT result = passOn(hwnd, WM_DESTROY, mp1, mp2);
    if (DialogState* state = dialogState(hwnd)) enableOwner(*state);
    dialogs().erase(hwnd);
    return result;
}

}  // namespace

bool isDialog(HWND hwnd) { return hwnd && dialogState(hwnd); }

HMODULE dialogModuleOf(HWND hwnd)
{
    for (int depth = 0; hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT && depth < 64; ++depth) {
        if (const DialogState* state = dialogState(hwnd)) return state->hmod;
        hwnd = WinQueryWindow(hwnd, QW_PARENT);
    }
    return NULLHANDLE;
}

// The top-level window that holds hwnd, or NULLHANDLE for object windows.
HWND topFrameOf(HWND hwnd)
{
    while (hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT) {
        const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        if (!parent || parent == HWND_DESKTOP) return hwnd;
        hwnd = parent;
    }
    return NULLHANDLE;
}

}  // namespace pmwin

using namespace pmwin;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    try {
        return loadDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    } catch (...) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return NULLHANDLE;
    }
}

ULONG WinProcessDlg(HWND hwndDlg)
{
    DialogState* state = dialogState(hwndDlg);
    if (!state || !WinIsWindow(currentHab(), hwndDlg)) {
        setLastError(PMERR_INVALID_HWND);
        return DID_ERROR;
    }
    if (!state->dismissed) {
        // A dialog its procedure left hidden is shown and made active, as one
        // shown by its template or centred is, so the keyboard reaches it
        // also where no window manager hands the focus to new windows.
        if (!WinIsWindowVisible(hwndDlg))
            WinSetWindowPos(hwndDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
        showFocusFromTheStart(hwndDlg);
        disableOwner(hwndDlg, *state);
        BOOL ended;
        {
            ModalWait waiting;
            runModalDialogHook(hwndDlg);
            ended = runNestedLoop(WinQueryAnchorBlock(hwndDlg), [hwndDlg] {
                const DialogState* s = dialogState(hwndDlg);
                return !s || s->dismissed;
            });
        }
        state = dialogState(hwndDlg);
        if (!state) return DID_ERROR;  // destroyed while it ran
        // The program is quitting: the dialog ends as if cancelled.
        if (!ended && !state->dismissed) WinDismissDlg(hwndDlg, DID_CANCEL);
    }
    enableOwner(*state);
    state->dismissed = false;
    return state->result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    DialogState* state = dialogState(hwndDlg);
    if (!state) {
        setLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    state->result = usResult;
    state->dismissed = true;
    // The owner first, so the focus can return to it when the dialog hides.
    enableOwner(*state);
    WinShowWindow(hwndDlg, FALSE);
    restoreFocus(*state, hwndDlg);
    return TRUE;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    const HWND hwnd = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!hwnd) return DID_ERROR;
    const ULONG result = WinProcessDlg(hwnd);
    WinDestroyWindow(hwnd);
    return result;
}

MRESULT EXPENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!dialogState(hwndDlg)) return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    switch (msg) {
    case WM_INITDLG:
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
        WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
        return 0;
    case WM_CLOSE:
        WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return 0;
    case WM_CHAR:
        return onChar(hwndDlg, mp1, mp2);
    case WM_HELP:
        return onHelp(hwndDlg, mp1, mp2);
    case WM_DESTROY:
        return onDestroy(hwndDlg, mp1, mp2);
    default:
        return passOn(hwndDlg, msg, mp1, mp2);
    }
}
