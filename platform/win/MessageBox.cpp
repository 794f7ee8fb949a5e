// WinMessageBox: a real box, window-modal to its owner's frame, answered
// inside a nested loop so timers keep running; a test hook may answer
// instead, and without a desktop the text goes to stderr.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <map>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/MessageBoxText.h"
#include "platform/win/WinText.h"
#include "platform/win/pmext.h"

namespace pmwin {

namespace {

constexpr ULONG MB_BUTTONMASK = 0x000F;
constexpr ULONG MB_ICONMASK = 0x00F0;
constexpr ULONG MB_DEFBUTTONMASK = 0x0F00;

PFNMSGBOXHOOK& boxHook()
{
    static PFNMSGBOXHOOK hook = nullptr;
    return hook;
}

const BoxButton BUTTON_OK{N_("OK"), MBID_OK};
const BoxButton BUTTON_CANCEL{N_("Cancel"), MBID_CANCEL};
const BoxButton BUTTON_YES{N_("~Yes"), MBID_YES};
const BoxButton BUTTON_NO{N_("~No"), MBID_NO};
const BoxButton BUTTON_RETRY{N_("~Retry"), MBID_RETRY};
const BoxButton BUTTON_ABORT{N_("~Abort"), MBID_ABORT};
const BoxButton BUTTON_IGNORE{N_("~Ignore"), MBID_IGNORE};
const BoxButton BUTTON_ENTER{N_("~Enter"), MBID_ENTER};

bool hasAnswer(const std::vector<BoxButton>& buttons, ULONG mbid)
{
    for (const BoxButton& b : buttons)
        if (b.mbid == mbid) return true;
    return false;
}

QMessageBox::Icon boxIconOf(ULONG flStyle)
{
    switch (flStyle & MB_ICONMASK) {
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    case MB_ICONHAND: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
    }
}

// The owner's top-level widget, unless it takes no input (a modal dialog
// runs above it): a box inside a disabled window could not be answered.
// Nor while it is not shown: a box on a hidden window would open at its
// far corner, and the window's native peer, made early for the box, would
// not appear when the window is shown after a change of its decorations.
QWidget* ownerWidgetOf(HWND hwndOwner)
{
    if (!hwndOwner || hwndOwner == HWND_DESKTOP || hwndOwner == HWND_OBJECT) return nullptr;
    QWidget* w = widgetOf(hwndOwner);
    if (!w) return nullptr;
    w = w->window();
    return w->isEnabled() && w->isVisible() ? w : nullptr;
}

ULONG showBox(HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG flStyle)
{
    const std::vector<BoxButton> buttons = boxButtonsOf(flStyle);
    if (buttons.empty()) return MBID_ERROR;

    QPointer<QMessageBox> box = new QMessageBox(ownerWidgetOf(hwndOwner));
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(QString::fromUtf8(pszCaption ? pszCaption : ""));
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromUtf8(pszText ? pszText : ""));
    box->setIcon(boxIconOf(flStyle));

    // One role for all, so the buttons stay in PM's order.
    std::map<QAbstractButton*, ULONG> answers;
    std::vector<QPushButton*> made;
    for (const BoxButton& b : buttons) {
        QPushButton* button = box->addButton(qtMnemonicText(translatedText(b.text)), QMessageBox::ActionRole);
        answers[button] = b.mbid;
        made.push_back(button);
    }
    box->setDefaultButton(made[defaultButtonOf(flStyle, made.size())]);
    const ULONG closing = closingAnswerOf(flStyle);
    for (QPushButton* button : made)
        if (answers[button] == closing) box->setEscapeButton(button);

    bool finished = false;
    QObject::connect(box, &QMessageBox::finished, box, [&finished] { finished = true; });
    box->setWindowModality((flStyle & MB_SYSTEMMODAL) ? Qt::ApplicationModal : Qt::WindowModal);
    // PM's box is a dialog of one size: no maximise button, and on X11
    // the same smallest and largest size, so the desktop offers no resizing.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    box->show();
    box->setFixedSize(box->size());
    {
        ModalWait waiting;
        runNestedLoop(currentHab(), [&] { return finished || box.isNull(); });
    }

    ULONG answer = closing;
    if (box) {
        auto it = answers.find(box->clickedButton());
        if (it != answers.end()) answer = it->second;
        delete box.data();
    }
    return answer;
}

}  // namespace

std::vector<BoxButton> boxButtonsOf(ULONG flStyle)
{
    switch (flStyle & MB_BUTTONMASK) {
    case MB_OK: return {BUTTON_OK};
    case MB_OKCANCEL: return {BUTTON_OK, BUTTON_CANCEL};
    case MB_RETRYCANCEL: return {BUTTON_RETRY, BUTTON_CANCEL};
    case MB_ABORTRETRYIGNORE: return {BUTTON_ABORT, BUTTON_RETRY, BUTTON_IGNORE};
    case MB_YESNO: return {BUTTON_YES, BUTTON_NO};
    case MB_YESNOCANCEL: return {BUTTON_YES, BUTTON_NO, BUTTON_CANCEL};
    case MB_CANCEL: return {BUTTON_CANCEL};
    case MB_ENTER: return {BUTTON_ENTER};
    case MB_ENTERCANCEL: return {BUTTON_ENTER, BUTTON_CANCEL};
    default: return {};
    }
}

size_t defaultButtonOf(ULONG flStyle, size_t cButtons)
{
    size_t index = 0;
    switch (flStyle & MB_DEFBUTTONMASK) {
    case MB_DEFBUTTON2: index = 1; break;
    case MB_DEFBUTTON3: index = 2; break;
    default: break;
    }
    return index < cButtons ? index : 0;
}

ULONG closingAnswerOf(ULONG flStyle)
{
    const std::vector<BoxButton> buttons = boxButtonsOf(flStyle);
    if (hasAnswer(buttons, MBID_CANCEL)) return MBID_CANCEL;
    // A question without Cancel is declined by closing it, as by No.
    if (hasAnswer(buttons, MBID_NO)) return MBID_NO;
    if (buttons.size() == 1) return buttons.front().mbid;
    return MBID_ERROR;
}

std::string consoleMessageText(PCSZ pszCaption, PCSZ pszText)
{
    return std::string(pszCaption ? pszCaption : "") + ": " + (pszText ? pszText : "") + "\n";
}

ULONG consoleAnswerOf(ULONG flStyle)
{
    return hasAnswer(boxButtonsOf(flStyle), MBID_CANCEL) ? MBID_CANCEL : MBID_OK;
}

}  // namespace pmwin

using namespace pmwin;

PFNMSGBOXHOOK WinSetMessageBoxHook(PFNMSGBOXHOOK pfn)
{
    PFNMSGBOXHOOK previous = boxHook();
    boxHook() = pfn;
    return previous;
}

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
    (void)hwndParent;
    (void)idWindow;
    try {
        if (PFNMSGBOXHOOK hook = boxHook()) {
            const MSGBOXINFO info{hwndOwner, pszText, pszCaption, flStyle};
            ModalWait waiting;
            return hook(&info);
        }
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // No desktop (WinInitialize failed): the user still learns why.
            std::fputs(consoleMessageText(pszCaption, pszText).c_str(), stderr);
            std::fflush(stderr);
            return consoleAnswerOf(flStyle);
        }
        return showBox(hwndOwner, pszText, pszCaption, flStyle);
    } catch (...) {
        return MBID_ERROR;
    }
}
