// Frame windows: the frame class, its controls (which stand for the
// desktop's decorations) and the client.
#include <QGuiApplication>
#include <QIcon>
#include <QWindow>

#include <algorithm>

#include "platform/win/WinCore.h"
#include "platform/win/WinFrame.h"
#include "platform/win/WinFrameTrack.h"
#include "platform/win/WinWidget.h"

namespace pmwin {
namespace {

constexpr ULONG frameWindowData = 16;  // QWL_USER and the four restore words at 8..15

// --- the frame's parts -------------------------------------------------------------------

MRESULT EXPENTRY TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case TBM_SETHILITE:
        WinSetWindowULong(hwnd, QWL_USER, SHORT1FROMMP(mp1));
        return MRFROMSHORT(TRUE);
    case TBM_QUERYHILITE:
        return MRFROMSHORT(WinQueryWindowULong(hwnd, QWL_USER) ? TRUE : FALSE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY FrameControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

static const char* const frameControlClass = "#pmwin.framecontrol";

void createFrameControls(HWND hwndFrame, ULONG fl)
{
    if (fl & FCF_SYSMENU)
        WinCreateWindow(hwndFrame, frameControlClass, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwndFrame, HWND_TOP,
                        FID_SYSMENU, nullptr, nullptr);
    if (fl & FCF_TITLEBAR)
        WinCreateWindow(hwndFrame, WC_TITLEBAR, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwndFrame, HWND_TOP, FID_TITLEBAR,
                        nullptr, nullptr);
    if (fl & (FCF_MINBUTTON | FCF_MAXBUTTON | FCF_HIDEBUTTON | FCF_CLOSEBUTTON))
        WinCreateWindow(hwndFrame, frameControlClass, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwndFrame, HWND_TOP, FID_MINMAX,
                        nullptr, nullptr);
}

Qt::WindowFlags decorationFlags(ULONG fl)
{
    Qt::WindowFlags f = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (fl & (FCF_SYSMENU | FCF_CLOSEBUTTON)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (fl & FCF_MINBUTTON) f |= Qt::WindowMinimizeButtonHint;
    if (fl & FCF_MAXBUTTON) f |= Qt::WindowMaximizeButtonHint;
    if (!(fl & FCF_TASKLIST) && (fl & FCF_DLGBORDER)) f = (f & ~Qt::WindowType_Mask) | Qt::Dialog;
    return f;
}

bool isSizeable(const FrameData* fd, const Window* w)
{
    return (fd->flCreateFlags & FCF_SIZEBORDER) || (w->style & FS_SIZEBORDER);
}

void applySizePolicy(Window* w, FrameData* fd)
{
    if (!w->widget || !w->widget->isWindow()) return;
    if (isSizeable(fd, w)) {
        w->widget->setMinimumSize(0, 0);
        w->widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (w->cx > 0 && w->cy > 0) {
        w->widget->setFixedSize(w->cx, w->cy);
    }
}

HWND clientOf(HWND hwndFrame) { return WinWindowFromID(hwndFrame, FID_CLIENT); }

MRESULT toClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND client = clientOf(hwnd);
    return client ? WinSendMsg(client, msg, mp1, mp2) : 0;
}

// --- decorations ------------------------------------------------------------------------------

// New decorations unmap the window and map it again, and a window manager
// reparents it meanwhile; the places it reports until the window is shown
// again are its own doing (the corner of the screen, the old frame's
// offset), not the user's. Once it is exposed it goes back where PM keeps it.
class Redecoration : public QObject {
public:
    Redecoration(HWND hwndFrame, QWidget* top) : QObject(top), hwnd_(hwndFrame), top_(top)
    {
        top->installEventFilter(this);
        watch(top->windowHandle());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == top_ && event->type() == QEvent::WinIdChange) {
            watch(top_->windowHandle());
        } else if (watched == top_ && event->type() == QEvent::Hide) {
            deleteLater();
        } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            deleteLater();
            if (Window* w = findWindow(hwnd_, false)) placeGeometry(w);
        }
        return false;
    }

private:
    void watch(QWindow* window)
    {
        if (window == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = window;
        if (window_) window_->installEventFilter(this);
    }

    HWND hwnd_;
    QPointer<QWidget> top_;
    QPointer<QWindow> window_;
};

void updateDecorations(Window* w)
{
    FrameData* fd = frameData(w);
    QWidget* widget = w->widget;
    if (!fd || !widget || !widget->isWindow()) return;
    HWND title = WinWindowFromID(w->hwnd, FID_TITLEBAR);
    bool decorated = title != NULLHANDLE;
    bool frameless = widget->windowFlags() & Qt::FramelessWindowHint;
    if (decorated != frameless) return;
    bool visible = widget->isVisible();
    Qt::WindowFlags f = decorated ? decorationFlags(fd->flCreateFlags) : (Qt::Window | Qt::FramelessWindowHint);
    if (visible && !desktopTellsPlaces() && widget->windowHandle()) {
        // A new window would be placed anew by the compositor, which tells
        // the program no place to put it back at: the flags change in place.
        widget->overrideWindowFlags(f | hintWindowFlags(fd));
        widget->windowHandle()->setFlags(widget->windowFlags());
        return;
    }
    widget->setWindowFlags(f | hintWindowFlags(fd));
    // New flags hide the window and may lose its place; PM keeps both.
    placeGeometry(w);
    if (!visible) return;
    delete fd->redecorating.data();
    fd->redecorating = new Redecoration(w->hwnd, widget);
    applyVisibility(w);
}

// --- the frame's window procedure -------------------------------------------------------------

MRESULT frameCreate(HWND hwnd, const FRAMECDATA* fcd)
{
    Window* w = findWindow(hwnd, false);
    watchSizingBorders();
    auto fd = std::make_unique<FrameData>();
    FrameData* raw = fd.get();
    w->ext = std::move(fd);
    if (!fcd) return 0;
    raw->flCreateFlags = fcd->flCreateFlags;
    if (w->widget) {
        w->widget->setWindowFlags(decorationFlags(raw->flCreateFlags));
        w->widget->setWindowTitle(QString::fromUtf8(w->text.c_str()));
    }
    createFrameControls(hwnd, raw->flCreateFlags);
    HMODULE hmod = fcd->hmodResources;
    if (raw->flCreateFlags & FCF_ICON) {
        raw->ownIcon = WinLoadPointer(HWND_DESKTOP, hmod, fcd->idResources);
        if (raw->ownIcon) WinSendMsg(hwnd, WM_SETICON, MPFROMLONG(raw->ownIcon), MPVOID);
    }
    if (raw->flCreateFlags & FCF_ACCELTABLE) {
        HACCEL accel = WinLoadAccelTable(currentHab(), hmod, fcd->idResources);
        if (accel) WinSetAccelTable(currentHab(), accel, hwnd);
    }
    if ((w = findWindow(hwnd, false))) applySizePolicy(w, raw);
    return 0;
}

MRESULT frameHelp(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (HWND help = associatedHelp(hwnd)) {
        WinSendMsg(help, HM_EXT_HELP, MPVOID, MPVOID);
        return 0;
    }
    return toClient(hwnd, WM_HELP, mp1, mp2);
}

MRESULT frameSize(HWND hwnd, MPARAM mp2)
{
    Window* w = findWindow(hwnd, false);
    if (FrameData* fd = frameData(w)) applySizePolicy(w, fd);
    if (HWND client = clientOf(hwnd))
        WinSetWindowPos(client, NULLHANDLE, 0, 0, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), SWP_MOVE | SWP_SIZE);
    return 0;
}

MRESULT frameSetIcon(HWND hwnd, HPOINTER hptr)
{
    Window* w = findWindow(hwnd, false);
    FrameData* fd = frameData(w);
    if (!fd) return MRFROMSHORT(FALSE);
    fd->icon = hptr;
    if (w->widget) w->widget->setWindowIcon(iconOf(hptr));
    return MRFROMSHORT(TRUE);
}

MRESULT frameSetText(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    MRESULT r = WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, mp1, mp2);
    Window* w = findWindow(hwnd, false);
    if (w && w->widget) w->widget->setWindowTitle(QString::fromUtf8(w->text.c_str()));
    return r;
}

// Windows the shell places get three quarters of the screen, centred.
void placeAsTheShellWould(HWND hwndFrame)
{
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    WinSetWindowPos(hwndFrame, NULLHANDLE, cx / 8, cy / 8, cx * 3 / 4, cy * 3 / 4, SWP_MOVE | SWP_SIZE);
}

}  // namespace

FrameData* frameData(Window* w)
{
    return isClass(w, WC_FRAME) ? dynamic_cast<FrameData*>(w->ext.get()) : nullptr;
}

MRESULT EXPENTRY FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = findWindow(hwnd, false);
    switch (msg) {
    case WM_CREATE:
        return frameCreate(hwnd, static_cast<const FRAMECDATA*>(PVOIDFROMMP(mp1)));
    case WM_SIZE:
        return frameSize(hwnd, mp2);
    case WM_COMMAND:
    case WM_SAVEAPPLICATION:
        return toClient(hwnd, msg, mp1, mp2);
    case WM_HELP:
        return frameHelp(hwnd, mp1, mp2);
    case WM_CLOSE:
        if (clientOf(hwnd)) return toClient(hwnd, msg, mp1, mp2);
        break;
    case WM_SETICON:
        return frameSetIcon(hwnd, LONGFROMMP(mp1));
    case WM_QUERYICON:
        return MRFROMLONG(frameData(w) ? frameData(w)->icon : NULLHANDLE);
    case WM_UPDATEFRAME:
        if (w) updateDecorations(w);
        return MRFROMSHORT(TRUE);
    case WM_TRACKFRAME:
        if (w) trackFrame(w, SHORT1FROMMP(mp1));
        return MRFROMSHORT(TRUE);
    case WM_SETWINDOWPARAMS:
        return frameSetText(hwnd, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void registerFrameClasses()
{
    registerBuiltinClass(WC_FRAME, FrameWndProc, CS_FRAME, frameWindowData, ClassKind::User);
    registerBuiltinClass(WC_TITLEBAR, TitleBarProc, 0, 4, ClassKind::Widgetless);
    registerBuiltinClass(frameControlClass, FrameControlProc, 0, 4, ClassKind::Widgetless);
}

bool isSizeableFrame(Window* w)
{
    const FrameData* fd = frameData(w);
    return fd && isSizeable(fd, w);
}

bool desktopTellsPlaces()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void noteProgramPlace(Window* w)
{
    if (FrameData* fd = frameData(w)) {
        fd->xPlaced = w->x;
        fd->yPlaced = w->y;
    }
}

POINTL knownPlace(Window* w)
{
    const FrameData* fd = frameData(w);
    if (fd && !desktopTellsPlaces()) return POINTL{fd->xPlaced, fd->yPlaced};
    return POINTL{w->x, w->y};
}

bool isBeingRedecorated(Window* w)
{
    const FrameData* fd = frameData(w);
    return fd && fd->redecorating;
}

void noteFrameGeometry(Window* w)
{
    if (!isClass(w, WC_FRAME) || w->words.size() < frameWindowData / 4) return;
    if (w->widget && (w->widget->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) return;
    WinSetWindowUShort(w->hwnd, QWS_XRESTORE, static_cast<USHORT>(w->x));
    WinSetWindowUShort(w->hwnd, QWS_YRESTORE, static_cast<USHORT>(w->y));
    WinSetWindowUShort(w->hwnd, QWS_CXRESTORE, static_cast<USHORT>(w->cx));
    WinSetWindowUShort(w->hwnd, QWS_CYRESTORE, static_cast<USHORT>(w->cy));
}

void saveAllApplications()
{
    std::vector<HWND> frames = childList(HWND_DESKTOP);
    for (HWND h : frames)
        if (Window* w = findWindow(h, false); isClass(w, WC_FRAME)) callProc(w, WM_SAVEAPPLICATION, MPVOID, MPVOID);
}

}  // namespace pmwin

using namespace pmwin;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
                        ULONG styleClient, HMODULE hmod, ULONG idResources, PHWND phwndClient)
{
    if (phwndClient) *phwndClient = NULLHANDLE;
    FRAMECDATA fcd = {};
    fcd.cb = sizeof fcd;
    fcd.flCreateFlags = pflCreateFlags ? *pflCreateFlags : 0;
    fcd.hmodResources = static_cast<USHORT>(hmod);
    fcd.idResources = static_cast<USHORT>(idResources);
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE,
                                 HWND_TOP, idResources, &fcd, nullptr);
    if (!frame) return NULLHANDLE;
    if (pszClientClass && *pszClientClass) {
        HWND client = WinCreateWindow(frame, pszClientClass, nullptr, styleClient | WS_VISIBLE, 0, 0, 0, 0, frame,
                                      HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            ERRORID err = WinGetLastError(currentHab());
            WinDestroyWindow(frame);
            setLastError(err);
            return NULLHANDLE;
        }
        if (phwndClient) *phwndClient = client;
    }
    if (fcd.flCreateFlags & FCF_SHELLPOSITION) placeAsTheShellWould(frame);
    if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
    return frame;
}
