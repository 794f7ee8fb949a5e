// Inside the window layer: what its parts (core, controls, dialogs, message
// boxes, help) share. Not for the program's own code.
#pragma once

#include <functional>
#include <string>

#include "platform/PmError.h"
#include "platform/gpi/FontName.h"
#include "platform/win/pmres.h"
#include "platform/win/pmwin.h"

class QWidget;
class QIcon;

namespace pmwin {

// The Qt widget that shows hwnd (frame, client, panel, control), or nullptr
// for windows without one (object windows, hidden frame controls).
QWidget* widgetOf(HWND hwnd);

// The window shown by widget w (or by its nearest ancestor), or NULLHANDLE.
HWND windowOf(const QWidget* w);

// Makes the Qt widget of a control window. parent is the widget of the
// control's parent window. The factory connects the widget's signals to PM
// notifications (WM_COMMAND, WM_CONTROL) sent to the control's owner.
using WidgetFactory = std::function<QWidget*(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)>;

// Registers a built-in class (WC_STATIC, WC_BUTTON, later WC_ENTRYFIELD, …)
// whose windows are real Qt widgets made by factory; proc is its class
// window procedure (messages such as BM_SETCHECK or WM_SETWINDOWPARAMS).
BOOL registerControlClass(PCSZ pszClassName, PFNWP proc, ULONG flStyle, ULONG cbWindowData, WidgetFactory factory);

// Forgets a control class that a library registered; only once no window of
// it is left, as when the anchor block ends.
void forgetControlClass(PCSZ pszClassName);

// Runs WinGetMsg/WinDispatchMsg nested until done() is true. A WM_QUIT taken
// from the queue ends the loop and is posted again for the outer loop.
// Widgets of windows made and destroyed while it runs are freed as it goes.
// Returns FALSE when it ended on WM_QUIT.
BOOL runNestedLoop(HAB hab, const std::function<bool()>& done);

// While one lives, a modal dialog or message box waits for its user, as
// WinQueryModalCount tells.
class ModalWait {
public:
    ModalWait();
    ~ModalWait();
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;
};

// WinLoadDlg for a template the caller holds (the layer's own dialogs);
// hmod is the module the controls' icons come from.
HWND loadDialogTemplate(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, const RESDIALOG* pdlg,
                        PVOID pCreateParams);

// Whether the window is a dialog loaded from a template.
bool isDialog(HWND hwnd);

// Lets the test hook of WinSetModalDialogHook act on a modal dialog that is
// about to wait for its user.
void runModalDialogHook(HWND hwndDlg);

// The anchor block of the calling thread (there is one thread).
HAB currentHab();

// Resources bound to a module (NULLHANDLE: the program).
const RESMODULE* moduleResources(HMODULE hmod);
const RESDIALOG* findDialog(HMODULE hmod, ULONG id);
const RESHELPTABLE* findHelpTable(HMODULE hmod, ULONG id);

// The icon of a pointer from WinLoadPointer (all its sizes).
QIcon iconOf(HPOINTER hptr);

// The help instance associated with a frame by WinAssociateHelpInstance.
void setAssociatedHelp(HWND hwndFrame, HWND hwndHelpInstance);
HWND associatedHelp(HWND hwndFrame);

// The top-level window that holds hwnd, or NULLHANDLE for object windows.
HWND topFrameOf(HWND hwnd);

// The window text of WM_SETWINDOWPARAMS with WPM_TEXT: at most cchText
// bytes, ended early by a NUL. Leaves text alone without WPM_TEXT; false
// without parameters.
bool textFromWindowParams(const WNDPARAMS* wp, std::string& text);

// Answers WM_QUERYWINDOWPARAMS for a window whose text is text: WPM_TEXT
// copies at most cchText - 1 bytes, whole characters only, and a NUL and puts the bytes copied in
// cchText; WPM_CCHTEXT alone puts the text's length there.
MRESULT queryTextParams(const std::string& text, WNDPARAMS* wp);

// The length of the longest start of text that fits in maxBytes bytes and
// does not end inside a UTF-8 character. Bytes that are not UTF-8 are cut at
// maxBytes.
size_t utf8PrefixLength(const std::string& text, size_t maxBytes);

}  // namespace pmwin
