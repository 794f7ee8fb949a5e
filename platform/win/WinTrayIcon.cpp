// Tray icons: a window without a widget of its own that shows a
// QSystemTrayIcon; its text is the tooltip, and a click or a request for
// the menu is told to its owner.
#include <QCursor>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QToolTip>

#include "platform/win/WinCore.h"
#include "platform/win/WinTrayIcon.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

const char* const trayIconClass = "#pmwin.trayicon";

struct TrayData : WindowExtension {
    QPointer<QSystemTrayIcon> icon;
    ~TrayData() override
    {
        if (!icon) return;
        icon->hide();
        delete icon.data();
    }
};

TrayData* trayData(HWND hwnd)
{
    Window* w = findWindow(hwnd, false);
    return isClass(w, trayIconClass) ? dynamic_cast<TrayData*>(w->ext.get()) : nullptr;
}

USHORT noticeFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TN_CLICKED;
    case QSystemTrayIcon::Context:
        return TN_CONTEXTMENU;
    default:
        return 0;
    }
}

// Sent, so that the owner acts while the pointer is still where the user
// clicked.
void tellOwner(HWND hwnd, QSystemTrayIcon::ActivationReason reason)
{
    const USHORT notice = noticeFor(reason);
    if (!notice || !WinIsWindow(currentHab(), hwnd)) return;
    POINTL ptl = qtPointToDesktop(QCursor::pos());
    WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL,
               MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), notice),
               MPFROM2SHORT(static_cast<SHORT>(ptl.x), static_cast<SHORT>(ptl.y)));
}

MRESULT setText(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    MRESULT r = WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, mp1, mp2);
    Window* w = findWindow(hwnd, false);
    TrayData* td = trayData(hwnd);
    if (!w || !td || !td->icon) return r;
    const QString tip = QString::fromUtf8(w->text.c_str()), old = td->icon->toolTip();
    // The tooltip follows the clocks each second; most seconds it stays.
    if (old == tip) return r;
    td->icon->setToolTip(tip);
    // One the desktop shows already goes on with them (a tray of its own
    // shows it anew from the icon's tooltip).
    if (QToolTip::isVisible() && QToolTip::text() == old) QToolTip::showText(QCursor::pos(), tip);
    return r;
}

MRESULT EXPENTRY TrayIconProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        findWindow(hwnd, false)->ext = std::make_unique<TrayData>();
        return 0;
    case WM_SETWINDOWPARAMS:
        return setText(hwnd, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Without a status-icon service Qt falls back to the X11 tray protocol,
// which elsewhere (Wayland) has nothing to listen to and warns of it on
// stderr. On X11 the icon is shown even before a tray runs: it appears in
// one that starts later.
bool desktopCanShowTrayIcon()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") || QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace

void registerTrayIconClass() { registerBuiltinClass(trayIconClass, TrayIconProc, 0, 4, ClassKind::Widgetless); }

QSystemTrayIcon* trayIconOf(HWND hwndTray)
{
    TrayData* td = trayData(hwndTray);
    return td ? td->icon.data() : nullptr;
}

}  // namespace pmwin

using namespace pmwin;

HWND WinCreateTrayIcon(HWND hwndOwner, ULONG id, HPOINTER hptrIcon)
{
    if (!findWindow(hwndOwner)) return NULLHANDLE;
    HWND hwnd = WinCreateWindow(HWND_OBJECT, trayIconClass, nullptr, 0, 0, 0, 0, 0, hwndOwner, HWND_TOP, id, nullptr,
                                nullptr);
    TrayData* td = trayData(hwnd);
    if (!td) return NULLHANDLE;
    td->icon = new QSystemTrayIcon(iconOf(hptrIcon));
    QObject::connect(td->icon, &QSystemTrayIcon::activated,
                     [hwnd](QSystemTrayIcon::ActivationReason reason) { tellOwner(hwnd, reason); });
    // Hidden, it still keeps its tooltip and tells its owner of clicks.
    if (desktopCanShowTrayIcon()) td->icon->show();
    return hwnd;
}
