// What the window layer offers beyond Presentation Manager: hooks that let
// tests see and answer what a person would see, the command-line helpers,
// and the few queries that both the program's windows and the controls make.
#pragma once

#include "platform/win/pmwin.h"

// Rectangles passed to WinInvalidateRect for hwnd since the last call (window
// coordinates; a null rectangle is recorded as the whole window; the latest
// 1024 are kept). Returns how many there were and copies at most cMax of
// them; clears the record.
ULONG WinTakeInvalidatedRects(HWND hwnd, PRECTL prcl, ULONG cMax);

// The colour a window's presentation parameters give it: idRgb as RGB, else
// idIndex (0 for none) turned into RGB; fs may add QPF_NOINHERIT. TRUE with
// *plRgb set when either is there as a whole colour; FALSE leaves *plRgb.
BOOL WinQueryPresParamColor(HWND hwnd, ULONG idRgb, ULONG idIndex, ULONG fs, PLONG plRgb);

// What a message box would show; the hook answers instead of a person.
struct MSGBOXINFO {
    HWND hwndOwner;
    PCSZ pszText;
    PCSZ pszCaption;
    ULONG flStyle;
};
typedef ULONG (*PFNMSGBOXHOOK)(const MSGBOXINFO* pinfo);
// Returns the previous hook; nullptr shows real message boxes.
PFNMSGBOXHOOK WinSetMessageBoxHook(PFNMSGBOXHOOK pfn);

// Called when a modal dialog (WinDlgBox, WinProcessDlg) is shown and starts
// to wait for its user, with the dialog and the pointer given with the hook;
// also for dialogs opened from inside it. The hook acts as the user would:
// it finds controls with WinFindDlgItem, sets them with their own messages,
// types with WinSimulateKey, presses a button (BM_CLICK) or posts
// WM_COMMAND; the dialog then returns what that makes it return.
typedef void (*PFNDLGHOOK)(HWND hwndDlg, PVOID pUser);
// Returns the previous hook; nullptr leaves dialogs to a person.
PFNDLGHOOK WinSetModalDialogHook(PFNDLGHOOK pfn, PVOID pUser);

// How many modal dialogs (WinDlgBox, WinProcessDlg) and message boxes wait
// for their user now, one inside another, also while a test's hook answers
// for the user; 0 when none does.
ULONG WinQueryModalCount(void);

// What the window layer holds now, for a test that looks for what is never
// given back: live windows, pointers from WinLoadPointer not yet destroyed,
// and widgets of destroyed windows not yet freed.
struct WINLAYERCOUNTS {
    ULONG cWindows;
    ULONG cPointers;
    ULONG cBuriedWidgets;
};
void WinQueryLayerCounts(WINLAYERCOUNTS* pCounts);

// The window with the id anywhere inside hwndAncestor (its children, theirs,
// and so on: also the controls on a notebook's pages), the nearest first;
// NULLHANDLE when there is none.
HWND WinFindDlgItem(HWND hwndAncestor, ULONG id);

// A key pressed and released as the keyboard makes it: to the focused
// control when it lies inside hwnd (NULLHANDLE: wherever the focus is), else
// to hwnd itself; the layer's shortcuts (accelerators, Ctrl+PageUp and
// PageDown of a notebook, mnemonics of labels) take it first. vk is a VK_*
// key or 0 for the character ch; fsModifiers holds KC_SHIFT, KC_CTRL, KC_ALT.
BOOL WinSimulateKey(HWND hwnd, USHORT fsModifiers, USHORT vk, USHORT ch);

// A clipboard format beside CF_TEXT: NUL-terminated text in UTF-8 whatever
// the process code page, so that every character of a text gets through.
// Set together with CF_TEXT, it is the one the desktop gets.
#define CF_TEXTUTF8 0x8001

// Called when a pop-up menu opens, with the menu and its owner, before the
// desktop shows it; returning TRUE suppresses the menu (tests choose an item
// with WinPostMsg instead).
typedef BOOL (*PFNMENUHOOK)(HWND hwndMenu, HWND hwndOwner, LONG x, LONG y);
PFNMENUHOOK WinSetPopupMenuHook(PFNMENUHOOK pfn);

// The help window the help instance shows, or NULLHANDLE; and the panel it
// shows (0 when none has been asked for).
HWND WinQueryHelpWindow(HWND hwndHelpInstance);
ULONG WinQueryHelpPanel(HWND hwndHelpInstance);

// The text the desktop shows while the pointer rests on the window (PM has
// no tooltips); nullptr or "" shows none. FALSE for a window that is not.
BOOL WinSetToolTip(HWND hwnd, PCSZ pszText);

// Sent to a window of a user class when the pointer has rested on it and the
// desktop is about to show its tooltip, also when it has none yet, and also
// while its frame is not the active window (mp1: the pointer's position,
// window coordinates). A window whose tooltip tells of something that changes
// sets it anew with WinSetToolTip, and the desktop shows that.
#define WM_QUERYTOOLTIP 0x0E40

// What the desktop would show as the window's tooltip with the pointer at
// *pptl (window coordinates): sends WM_QUERYTOOLTIP as the desktop does,
// then copies the text (UTF-8), cut to cchMax - 1 bytes. Returns its length;
// 0 for none or for a window that is not.
LONG WinQueryToolTip(HWND hwnd, const POINTL* pptl, LONG cchMax, PSZ pszText);

// Lets the user drag an item of a list box (WC_LISTBOX) to another place of
// it (PM's list boxes cannot): the item keeps its text and handle and stays
// selected, and the owner hears LN_SELECT. FALSE for a window that is no
// list box.
BOOL WinSetListItemsMovable(HWND hwndList, BOOL fMovable);

// Renders a window with its children into a PNG file, written as
// WinWriteFile does. Returns FALSE (errno telling why, where a write
// failed) when the file cannot be written.
BOOL WinSaveWindowImage(HWND hwnd, PCSZ pszFile);

// TRUE when a desktop can be reached: a display, or an off-screen platform.
BOOL WinDesktopAvailable(void);

// Qt's standard command-line options, which every Qt program accepts
// ("-style fusion", "-platform wayland", "-reverse"; also with two dashes).
// Returns how many arguments from pszArg on one of them takes: 2 for one
// with a value, 1 for a flag or "-style=fusion"; 0 for any other argument.
ULONG WinQueryDesktopOption(PCSZ pszArg);

// The desktop options of the command line, each followed by its value,
// handed to Qt when WinInitialize makes the application. Copied; the last
// call holds.
void WinSetDesktopOptions(ULONG cArgs, const PCSZ* apszArgs);

// The directory of the running program, with a trailing "/".
LONG WinQueryProgramDir(LONG cchMax, PSZ pszDir);

// The connected screens in desktop coordinates (the primary screen's lower
// left corner is 0, 0), the primary screen first. Returns how many there are
// and copies at most cMax of them.
ULONG WinQueryScreenRects(PRECTL prcl, ULONG cMax);

// The same for each screen's work area: the part that the desktop's panels
// and docks leave to windows.
ULONG WinQueryScreenWorkAreas(PRECTL prcl, ULONG cMax);

// The user's configuration directory of a program, $XDG_CONFIG_HOME/NAME/
// (default ~/.config/NAME/) with a trailing "/", created with its parents
// when fCreate. Returns its length; 0 when there is none or it cannot be
// created.
LONG WinQueryConfigDir(PCSZ pszName, BOOL fCreate, LONG cchMax, PSZ pszDir);

// TRUE when this process can keep a file at the path: its directory lets it
// create files, and the file, if it exists, lets it write.
BOOL WinCanKeepFile(PCSZ pszPath);

// TRUE when something exists at the path.
BOOL WinFileExists(PCSZ pszPath);

// TRUE when both paths name one file: the same device and inode (so also
// through another spelling, a symbolic or a hard link), or, for a file that
// does not exist yet, the same place.
BOOL WinIsSameFile(PCSZ pszPath1, PCSZ pszPath2);

// Writes the data as the whole content of the file. A regular file (or a new
// one) is replaced only once everything is written and closed, through a
// temporary file beside it, keeping its mode; a device or pipe, or a file
// in a folder where no temporary file can be made, is written directly, its
// close checked. FALSE, with errno telling why, when any write
// or the close fails; the file then keeps its previous content.
BOOL WinWriteFile(PCSZ pszPath, const void* pData, ULONG cbData);

// From now on each delivery of the signal posts msg to hwnd from the message
// loop, once per delivery; the signal handler itself only writes to a pipe,
// so any moment is safe. A second delivery while the first is still
// unhandled ends the program as the signal normally would. FALSE for a
// signal that cannot be caught or before WinInitialize.
BOOL WinPostMsgOnSignal(int signo, HWND hwnd, ULONG msg);

// One running program per settings file. WinClaimInstance claims the file
// (by the path it resolves to) for this process: CLAIM_FIRST when no other
// process holds it; from then on each later claim of it, from any process
// of this user, posts msg to hwnd. CLAIM_OTHER when another process holds
// it: that one has been asked to come to the front. CLAIM_UNKNOWN when it
// cannot be told (no place for the lock): the caller runs as if first. A
// process holds one claim at a time: a claim that succeeds ends the earlier
// one, and WinReleaseInstance ends it; the end of the process ends it too,
// also after a crash.
#define CLAIM_FIRST 0
#define CLAIM_OTHER 1
#define CLAIM_UNKNOWN 2
ULONG WinClaimInstance(PCSZ pszFile, HWND hwnd, ULONG msg);
void WinReleaseInstance(void);

// From now on a change of the system clock (set, or moved on after the
// machine slept) or of the system's time zone posts msg to hwnd. FALSE
// before WinInitialize or when the system cannot tell.
BOOL WinPostMsgOnTimeChange(HWND hwnd, ULONG msg);

// The clock that the program shows: milliseconds since 1970-01-01 00:00 UTC.
// The system's clock, unless a simulated clock was set.
long long WinQueryClockTime(void);

#define WIN_CLOCK_MAX_SPEED 1000000

// From now on the clock shows llStartMs and runs ulSpeed (1 …
// WIN_CLOCK_MAX_SPEED) times as fast as real time. FALSE, changing nothing,
// for a speed outside.
BOOL WinSetSimulatedClock(long long llStartMs, ULONG ulSpeed);

// The system's clock again.
void WinUseSystemClock(void);

// How many times as fast as real time the simulated clock runs; 0 for the
// system's clock.
ULONG WinQueryClockSpeed(void);

// The real milliseconds after which the clock has moved on by ulClockMs: as
// many under the system's clock or a held one, fewer (rounded up) under a
// simulated clock.
ULONG WinClockTimeout(ULONG ulClockMs);

// Stops the simulated clock at the instant it shows (TRUE) or lets it run on
// from there (FALSE), so that one can look at the window at an instant
// without it moving on. FALSE under the system's clock, which goes on.
BOOL WinHoldClock(BOOL fHold);

// Keeping a window at hand. A frame's hints (FHF_*) stay with it through
// hiding, showing and WM_UPDATEFRAME; the desktop follows those it offers.
#define FHF_ONTOP 0x0001        // above the other windows
#define FHF_ALLDESKTOPS 0x0002  // on every workspace of the desktop
// Sets the hints in flMask to those in flHints. FALSE for a window that is
// no frame.
BOOL WinSetFrameHints(HWND hwndFrame, ULONG flMask, ULONG flHints);
// The hints set on the frame (0 for a window that is no frame).
ULONG WinQueryFrameHints(HWND hwndFrame);

// What the desktop offers now: FHF_ONTOP and FHF_ALLDESKTOPS as it can keep
// frames so, and DTF_TRAY when it has a tray for status icons. A window
// manager or a tray that comes or goes changes the answer.
#define DTF_TRAY 0x0100
ULONG WinQueryDesktopFeatures(void);
// Given what the desktop offers, returns what WinQueryDesktopFeatures
// answers, so that a test can stand in for a desktop. Returns the previous
// hook; nullptr answers as the desktop does.
typedef ULONG (*PFNFEATURESHOOK)(ULONG flDesktop);
PFNFEATURESHOOK WinSetDesktopFeaturesHook(PFNFEATURESHOOK pfn);

// An icon in the desktop's tray, as a window without a widget: its window
// text is its tooltip; WinDestroyWindow takes it away. The owner is sent
// WM_CONTROL with id and a TN_* code in mp1 and the pointer's position
// (desktop coordinates, x and y) in mp2. The icon shows once a tray is
// there. NULLHANDLE when the owner is no window.
#define TN_CLICKED 0x0101      // button 1 clicked on the icon
#define TN_CONTEXTMENU 0x0102  // the user asked for the icon's menu
HWND WinCreateTrayIcon(HWND hwndOwner, ULONG id, HPOINTER hptrIcon);

// A drop-down of choices under an entry field (WC_ENTRYFIELD), as a search
// field offers what the text typed so far finds. The owner gives the lines;
// the focus and the typing stay in the field while the list is open: Up and
// Down or the pointer move the highlight, Enter or a click takes the
// highlighted line, Escape closes the list and leaves the text as it is
// (the dialog does not hear that Escape). The list closes when the field
// loses the focus or is hidden, or its window moves.
//
// EM_SETCHOICES: mp1 the number of lines (0 closes the list), mp2 an array
// of that many NUL-terminated texts in the display code page, copied. No
// line is highlighted at first, so Enter still ends the dialog until the
// user picks one. TRUE when the list is open afterwards; a field without the
// focus opens none.
#define EM_SETCHOICES 0x0E48
// EM_QUERYCHOICECOUNT: the number of lines the open list shows; 0 when it is
// closed.
#define EM_QUERYCHOICECOUNT 0x0E49
// EM_QUERYCHOICETEXT: mp1 MPFROM2SHORT(line, cchMax), mp2 the buffer; copies
// the line's text, cut to cchMax - 1 bytes between characters, and returns
// its length; 0 and an empty text for a line that is not shown.
#define EM_QUERYCHOICETEXT 0x0E4A
// Told to the owner when the user takes a line: WM_CONTROL with the field's
// id and EN_CHOICE in mp1, the line's index (0 for the first) in mp2. The
// list has closed by then.
#define EN_CHOICE 0x0E4B

// What the desktop's accessibility (a screen reader) is told of a window of
// a user class. The layer asks the window procedure; a window that answers
// no role (0) is told of as a plain widget.
// WM_QUERYACCROLE: no parameters; answers an ACCROLE_* value.
#define WM_QUERYACCROLE 0x0E50
#define ACCROLE_LIST 1      // holds items the user moves between
#define ACCROLE_LISTITEM 2  // one of them
// WM_QUERYACCTEXT: mp1 MPFROM2SHORT(ACCT_*, cchMax), mp2 the buffer; the
// window copies the text in UTF-8, cut to cchMax - 1 bytes, and answers its
// length (0: none).
#define WM_QUERYACCTEXT 0x0E51
#define ACCT_NAME 1  // what the window is called: "Tokyo"
#define ACCT_TEXT 2  // what it shows, in words: "Tokyo: 15:04, …"
// WM_QUERYACCCHILDREN: mp1 an array of window handles, mp2 its capacity; a
// list copies its items in the order a listener reads them and answers how
// many there are. Unanswered (0): the child windows in the order they were
// made.
#define WM_QUERYACCCHILDREN 0x0E52

// Tells the screen reader that the text (ACCT_TEXT) of the window changed:
// it hears the new text, at most once in each minute of the program's clock
// (WinQueryClockTime) per window, so that a clock showing seconds does not
// talk every second. A later change within that minute is not passed on;
// the text asked for is always the present one. FALSE for a window that is
// not.
BOOL WinAccessibleTextChanged(HWND hwnd);

// Names a control for the screen reader where no label before it does (a
// field that its group or its neighbour explains to the eye); UTF-8. The
// name goes to what takes the control's focus. FALSE for a window that is
// not.
BOOL WinSetAccessibleName(HWND hwnd, PCSZ pszName);

// What a screen reader finds for a window through the desktop's
// accessibility: its role (ACCROLE_*; 0 for a plain widget), name and text
// (UTF-8, cut), whether it has the focus, and its children in the order
// they are read. FALSE for a window that is not or has no widget.
#define WINACC_CHILDREN_MAX 16
struct WINACCINFO {
    ULONG ulRole;
    CHAR szName[128];
    CHAR szText[512];
    BOOL fFocused;
    ULONG cChildren;
    HWND ahwndChildren[WINACC_CHILDREN_MAX];
};
BOOL WinQueryAccessible(HWND hwnd, WINACCINFO* pInfo);

// For tests: from now on (TRUE) the events that the desktop's accessibility
// would hear are counted per window instead; FALSE sends them on again.
void WinRecordAccessibleEvents(BOOL fRecord);
// The events counted for the window since the last call; clears them.
struct WINACCEVENTS {
    ULONG cTextChanged;
    ULONG cFocus;
    ULONG cOther;
};
void WinTakeAccessibleEvents(HWND hwnd, WINACCEVENTS* pEvents);

// A string of the module's table whose wording depends on a count ("1 hour",
// "5 hours"), in the form the user's language has for ulCount; a string
// without a plural form loads as WinLoadString loads it. The length, 0 when
// there is no such string.
LONG WinLoadPluralString(HAB hab, HMODULE hmod, ULONG id, ULONG ulCount, LONG cchMax, PSZ pchBuffer);
