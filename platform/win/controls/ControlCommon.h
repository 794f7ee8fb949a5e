// What every control of the window layer shares: the PM text it keeps, the
// font and colours it takes from presentation parameters, the Qt focus it
// gets from WS_TABSTOP and the notifications it sends its owner. A control is
// one file: a widget that is also a ControlPeer, a class procedure that passes
// what it does not handle to defControlProc, and a register function listed
// in the tables of ControlRegistry.cpp. ControlButton.cpp shows the shape.
#pragma once

#include <string>

#include <QString>

#include "platform/win/WinInternal.h"

class QWidget;

namespace pmwin {

// Which presentation parameters a control follows.
enum PresParamUse : unsigned {
    UseFont = 1,
    UseForeground = 2,
    UseBackground = 4,
};

// The PM side of a control's widget. The widget class derives from both
// QWidget (or a Qt control) and this.
class ControlPeer {
public:
    explicit ControlPeer(HWND hwnd, PCSZ pszText) : hwnd_(hwnd), text_(pszText ? pszText : "") {}
    virtual ~ControlPeer() = default;
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;

    HWND hwnd() const { return hwnd_; }

    // The text as PM holds it (UTF-8). Controls whose widget edits the text
    // (entry fields) answer from the widget instead.
    virtual std::string pmText() const { return text_; }
    virtual void setPmText(const std::string& text)
    {
        text_ = text;
        textChanged();
    }

    virtual unsigned presParamUses() const { return UseFont | UseForeground; }

    // Pixels from the top of the window down to the end of the line the
    // user types on, or 0 when that is the whole window (a combo box's
    // rectangle takes in its list beneath).
    virtual int entryLineHeight() const { return 0; }

protected:
    // Shows a text that was set with WM_SETWINDOWPARAMS.
    virtual void textChanged() {}

private:
    HWND hwnd_;
    std::string text_;
};

// The peer of a control window, or nullptr for other windows.
ControlPeer* peerOf(HWND hwnd);

// Messages that every control answers alike: window parameters (the text),
// presentation parameters; the rest goes to WinDefWindowProc.
MRESULT defControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Puts the font and colours of hwnd's presentation parameters (inherited
// along the parent chain) on widget w.
void applyPresParams(HWND hwnd, QWidget* w, unsigned uses);

// Tab stops take the keyboard focus with Tab; other interactive controls
// only from the pointer.
void applyFocusStyle(QWidget* w, ULONG flStyle, bool interactive);

// Takes PM's "~" mnemonic text and returns Qt's "&" form ("&" doubled, "~~"
// a literal "~"; a "~" at the end is dropped).
QString qtMnemonicText(const std::string& pmText);

// Takes a "#n" text (n decimal, 1 … 65535) and returns n; 0 for any other text.
ULONG resourceIdFromText(const std::string& text);

// The module whose resources the dialog around hwnd was loaded from
// (NULLHANDLE for the program or outside dialogs).
HMODULE dialogModuleOf(HWND hwnd);

// Makes the static text hwndLabel the label of hwndControl: the control's
// accessible name (the text without mnemonic and colon) and labelled-by
// relation, and where the label's mnemonic leads.
void setStaticLabelFor(HWND hwndLabel, HWND hwndControl);

// WM_CONTROL(id, code) with the control's handle, sent to its owner.
MRESULT notifyOwner(HWND hwnd, USHORT code);

// TRUE when hwnd is a push button; *pfDefault tells whether it is the
// default one (BS_DEFAULT), which Enter presses in a dialog.
bool isPushButton(HWND hwnd, bool* pfDefault);

// The register functions of the built-in control classes (see ControlRegistry).
BOOL registerStaticClass();
BOOL registerButtonClass();
BOOL registerEntryFieldClass();
BOOL registerSpinButtonClass();
BOOL registerListBoxClass();
BOOL registerComboBoxClass();
BOOL registerNotebookClass();

}  // namespace pmwin
