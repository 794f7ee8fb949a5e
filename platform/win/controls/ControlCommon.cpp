// The parts of every control: text, presentation parameters, focus,
// notifications.
#include "platform/win/controls/ControlCommon.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "platform/win/pmext.h"

namespace pmwin {

ControlPeer* peerOf(HWND hwnd)
{
    return dynamic_cast<ControlPeer*>(widgetOf(hwnd));
}

namespace {

// WPM_TEXT stores the given text; the others (control data, presentation
// parameters) are not kept by these controls.
MRESULT setWindowParams(ControlPeer* peer, const WNDPARAMS* wp)
{
    std::string text = peer->pmText();
    if (!textFromWindowParams(wp, text)) return MRFROMLONG(FALSE);
    if (wp->fsStatus & WPM_TEXT) peer->setPmText(text);
    return MRFROMLONG(TRUE);
}

bool queryColor(HWND hwnd, ULONG idRgb, ULONG idIndex, QColor& color)
{
    LONG rgb = 0;
    if (!WinQueryPresParamColor(hwnd, idRgb, idIndex, 0, &rgb)) return false;
    color = QColor::fromRgb(QRgb(ULONG(rgb) & 0xFFFFFF));
    return true;
}

// A colour given as a system colour index was turned into RGB when it was
// applied; a new desktop palette gives the index another RGB, so every
// control applies its presentation parameters again.
class DesktopPaletteFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == qApp && e->type() == QEvent::ApplicationPaletteChange) reapplyAll();
        return false;
    }

private:
    static void reapplyAll()
    {
        for (QWidget* w : QApplication::allWidgets()) {
            const HWND hwnd = windowOf(w);
            ControlPeer* peer = hwnd ? peerOf(hwnd) : nullptr;
            if (peer && widgetOf(hwnd) == w) applyPresParams(hwnd, w, peer->presParamUses());
        }
    }
};

void followDesktopPalette()
{
    static QPointer<QObject> follower;  // one per application object
    if (follower || !qApp) return;
    follower = new DesktopPaletteFollower(qApp);
    qApp->installEventFilter(follower);
}

}  // namespace

MRESULT defControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ControlPeer* peer = peerOf(hwnd);
    if (!peer) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_SETWINDOWPARAMS:
        // The window record keeps the text too, for the layer's own use.
        if (!setWindowParams(peer, static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)))) return MRFROMLONG(FALSE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_QUERYWINDOWPARAMS:
        return queryTextParams(peer->pmText(), static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_CREATE:
        followDesktopPalette();
        [[fallthrough]];
    case WM_PRESPARAMCHANGED:
        applyPresParams(hwnd, widgetOf(hwnd), peer->presParamUses());
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void applyPresParams(HWND hwnd, QWidget* w, unsigned uses)
{
    if (!w) return;
    if (uses & UseFont) {
        CHAR szFont[128] = "";
        ULONG idFound = 0;
        if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &idFound, sizeof szFont - 1, szFont, 0) > 0)
            w->setFont(fontFromNameSize(szFont));
        else
            w->setFont(QFont());
    }
    if (!(uses & (UseForeground | UseBackground))) return;
    // Only the roles set here override; the rest follow the parent, so the
    // desktop's theme still reaches a control without colours of its own.
    QPalette palette;
    QColor color;
    if ((uses & UseForeground) && queryColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, color)) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(QPalette::Active, role, color);
            palette.setColor(QPalette::Inactive, role, color);
        }
    }
    bool filled = false;
    if ((uses & UseBackground) && queryColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, color)) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) palette.setColor(role, color);
        filled = true;
    }
    w->setPalette(palette);
    w->setAutoFillBackground(filled);
}

void applyFocusStyle(QWidget* w, ULONG flStyle, bool interactive)
{
    if (!interactive)
        w->setFocusPolicy(Qt::NoFocus);
    else
        w->setFocusPolicy((flStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
}

QString qtMnemonicText(const std::string& pmText)
{
    const QString text = QString::fromUtf8(pmText.data(), qsizetype(pmText.size()));
    QString out;
    out.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('&')) {
            out += QLatin1String("&&");
        } else if (c == QLatin1Char('~')) {
            if (i + 1 >= text.size()) break;
            if (text[i + 1] == QLatin1Char('~')) {
                out += QLatin1Char('~');
                ++i;
            } else {
                out += QLatin1Char('&');
            }
        } else {
            out += c;
        }
    }
    return out;
}

ULONG resourceIdFromText(const std::string& text)
{
    if (text.size() < 2 || text.size() > 6 || text[0] != '#') return 0;
    ULONG id = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        id = id * 10 + ULONG(text[i] - '0');
    }
    return id <= 0xFFFF ? id : 0;
}

MRESULT notifyOwner(HWND hwnd, USHORT code)
{
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
}

}  // namespace pmwin
