// The core of the window layer: window records, the handle table, classes
// and the calls every part makes to reach a window procedure. Private to
// platform/win.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpi/GpiColor.h"
#include "platform/win/WinInternal.h"

namespace pmwin {

enum class ClassKind {
    User,        // shown by a PmWidget whose events become messages
    Control,     // a real Qt widget made by a factory
    Widgetless,  // frame controls, menus: no widget of their own
};

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG cbWindowData = 0;
    ClassKind kind = ClassKind::User;
    WidgetFactory factory;
};

struct PresParam {
    ULONG id;
    std::vector<BYTE> value;
};

// Per-kind data that a part of the layer hangs on a window (frame, menu).
struct WindowExtension {
    virtual ~WindowExtension() = default;
};

struct Window {
    HWND hwnd = NULLHANDLE;
    const WindowClass* cls = nullptr;
    PFNWP proc = nullptr;
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    std::vector<HWND> children;  // bottom of the z-order first, as Qt stacks them
    ULONG id = 0;
    ULONG style = 0;
    std::string text;
    std::vector<uintptr_t> words;  // one slot per 4 bytes of window data
    std::vector<PresParam> presParams;
    LONG x = 0, y = 0, cx = 0, cy = 0;  // in the parent's coordinates, origin bottom left
    QPointer<QWidget> widget;
    std::vector<RECTL> invalidated;  // for WinTakeInvalidatedRects
    QRegion pendingPaint;            // invalidated, not yet painted (Qt coordinates)
    unsigned long long serial = 0;   // creation order: later windows have higher numbers
    int busy = 0;          // window procedure calls of this window on the stack
    bool dying = false;    // WM_DESTROY has been sent
    bool freed = false;    // the handle is no longer valid
    std::unique_ptr<WindowExtension> ext;
};

// --- handle table -----------------------------------------------------------

// The live window of a handle, or nullptr (and PMERR_INVALID_HWND recorded
// when report is true).
Window* findWindow(HWND hwnd, bool report = true);
bool isPseudoParent(HWND hwnd);  // HWND_DESKTOP or HWND_OBJECT
std::vector<HWND>& childList(HWND hwndParent);  // also for the desktop and the object window
bool isTopLevel(const Window* w);               // parent is the desktop
// Puts w into its parent's z-order behind hwndInsertBehind (a sibling,
// HWND_TOP or HWND_BOTTOM), or takes it out.
void linkToParent(Window* w, HWND hwndInsertBehind);
void unlinkFromParent(Window* w);
// Stacks w's widget where w stands in its parent's z-order, once linked
// behind hwndInsertBehind (HWND_BOTTOM goes under every widget).
void stackWidget(Window* w, HWND hwndInsertBehind);

// --- classes ----------------------------------------------------------------

const WindowClass* findClass(PCSZ pszClassName);
void registerBuiltinClass(PCSZ pszClassName, PFNWP proc, ULONG flStyle, ULONG cbWindowData, ClassKind kind);
bool isClass(const Window* w, PCSZ pszClassName);

// --- calling window procedures ------------------------------------------------

MRESULT callProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);
// Window procedure calls on the stack, of any window.
int procDepth();
void destroyAllWindows();
// Widgets of destroyed windows wait here until no handler can be using them.
// serial is that of the widget's window (0: unknown, as old as any).
void buryWidget(QWidget* widget, unsigned long long serial = 0);
void flushGraveyard();
// The serial of the newest window made so far.
unsigned long long newestWindowSerial();
// Frees the buried widgets of windows made after the one with the serial. A
// nested loop that began then may call it between messages: such a widget
// has no handler on the stack below the loop.
void flushGraveyardAfter(unsigned long long serial);
// Pointers that WinLoadPointer made and nobody destroyed yet.
size_t livePointerCount();

// --- widgets and coordinates ---------------------------------------------------

void linkWidget(Window* w, QWidget* widget);
// Creates the widget a window of a user class or a frame needs where its
// parent can show one; hides and detaches it where the parent cannot.
void attachWidget(Window* w);
// Puts the widget at the window's stored rectangle (flipping y) and shows or
// hides it as WS_VISIBLE and the parent allow.
void placeWidget(Window* w);
void placeGeometry(Window* w);
void placeChildWidgets(Window* w);
void applyVisibility(Window* w);
// The primary screen in Qt's global coordinates.
QRect primaryScreenRect();
QRect desktopToQt(LONG x, LONG y, LONG cx, LONG cy);
QPoint desktopPointToQt(LONG x, LONG y);
POINTL qtPointToDesktop(const QPoint& global);
// Rectangle of w in desktop coordinates.
void windowOriginOnDesktop(const Window* w, LONG& x, LONG& y);
// Where the last mouse button went down, in Qt's global coordinates.
QPoint lastPressPosition();
// A press that the layer itself took (a frame's sizing border).
void notePressPosition(const QPoint& global);
// Called by the widget of a top-level window when the desktop moved or
// resized it: stores the rectangle and sends WM_SIZE when the size changed.
void desktopChangedGeometry(Window* w, const QRect& qtGeometry);
// Sets the stored rectangle, re-places the widgets and sends WM_SIZE when the
// size changed.
void setWindowRect(Window* w, LONG x, LONG y, LONG cx, LONG cy, bool move, bool size);

// --- messages -------------------------------------------------------------------

BOOL postMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Starts following the pointer through the application's events.
void trackPointer();
// Where the last pointer event put the pointer, in desktop coordinates.
POINTL queuedPointerPosition();
void dropMessagesFor(HWND hwnd);
void clearQueue();
void dropTimerMessage(HWND hwnd, ULONG idTimer);
// A timer's WM_TIMER was taken from the queue.
void timerMessageTaken(HWND hwnd, ULONG idTimer);
void stopTimersOf(HWND hwnd);
void stopAllTimers();
// Nobody hears of changes of the clock or zone any more.
void forgetTimeChangeTargets();

// --- focus ------------------------------------------------------------------------

// Sends WM_SETFOCUS to the window losing and the one gaining the focus.
void changeFocus(HWND hwndNew);
HWND focusWindow();
void forgetFocus(HWND hwnd);

// --- presentation parameters and colours ---------------------------------------------

void setInitialPresParams(Window* w, const void* pPresParams);

// --- frames and paint bookkeeping -----------------------------------------------------

// A paint event of w's widget is running with this update region (Qt
// coordinates); WinBeginPaint draws on the widget during it.
void beginPaintEvent(Window* w, QWidget* widget, const QRegion& region);
void endPaintEvent(HWND hwnd);  // also when the window went away meanwhile
// The frame's accelerators and F1 for keys that reach the frame's widget
// without a shortcut having taken them. True when the key was used.
bool frameKey(Window* frame, int qtKey, Qt::KeyboardModifiers mods);
// A frame with a sizing border (FCF_SIZEBORDER or FS_SIZEBORDER).
bool isSizeableFrame(Window* w);
// A frame whose decorations changed and that the desktop has not shown
// again yet: what it says of the window's place is not to be believed.
bool isBeingRedecorated(Window* w);
// Whether the desktop tells where its top-level windows are. Wayland does
// not: Qt reports them at (0, 0) there, so that is where they are for
// mapping points, but not where the user sees them.
bool desktopTellsPlaces();
// The program put w where it stands (WinSetWindowPos with SWP_MOVE).
void noteProgramPlace(Window* w);
// Where w is as far as is known: its place where the desktop tells it, else
// for a frame where the program last put it.
POINTL knownPlace(Window* w);
// Keeps a frame's restore words at its normal position.
void noteFrameGeometry(Window* w);
// Takes a window's rectangle, the desktop's frame around it and a work area,
// all in Qt's global coordinates; returns the rectangle cut to what the area
// leaves room for and moved the least that puts it, frame and all, wholly
// on the area.
QRect fitIntoArea(const QRect& client, const QMargins& frame, const QRect& area);
// A top-level window about to be shown goes wholly onto the work area of
// the screen that shows most of it, and once more when the desktop has
// framed it and tells how wide the frame is. Not on the offscreen platform,
// where no one looks and a picture may be of any size.
void fitOnScreen(Window* w);
// The largest window that the primary screen's work area holds with the
// desktop's frame around it; empty where any size goes (offscreen).
QSize roomOnScreen();

MRESULT EXPENTRY FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void registerFrameClasses();
void registerMenuClass();
void saveAllApplications();
// The X11 display's connection: set before the application object is made,
// tuned after.
void prepareDisplayConnection();
void tuneDisplayConnection();
// Given each of Qt's messages: one that tells the display went away ends
// the run as the end of a session does (the frames get WM_SAVEAPPLICATION),
// with one line on stderr and exit code 1. False for other messages.
bool endOnDisplayEndNotice(const QString& message);
// The frame hints (FHF_*) the X11 window manager says it supports; 0 on
// other desktops.
ULONG x11FrameHintSupport();
// Puts the top-level widget's window on every workspace, or back on the
// current one only. Nothing for a widget without a window yet.
void x11SetOnAllDesktops(QWidget* top, bool fAll);
void releaseAllPresSpaces();
void releaseAllResources();
// On X11, gives every window created from now on the screen's colormap.
void useScreenColormap();

}  // namespace pmwin
