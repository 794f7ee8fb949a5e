// The parts of every control: text, presentation parameters, focus,
// notifications, and the list of built-in classes.
#include "platform/win/ControlCommon.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstring>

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
    if (!wp) return MRFROMLONG(FALSE);
    if (wp->fsStatus & WPM_TEXT)
        peer->setPmText(wp->pszText ? std::string(wp->pszText, strnlen(wp->pszText, wp->cchText)) : std::string());
    return MRFROMLONG(TRUE);
}

// WPM_CCHTEXT answers the length; WPM_TEXT copies at most cchText - 1 bytes
// and a NUL, and answers the bytes copied in cchText.
MRESULT queryWindowParams(const ControlPeer* peer, WNDPARAMS* wp)
{
    if (!wp) return MRFROMLONG(FALSE);
    const std::string text = peer->pmText();
    if (wp->fsStatus & WPM_TEXT) {
        if (!wp->pszText || wp->cchText == 0) {
            wp->cchText = 0;
        } else {
            const size_t n = std::min<size_t>(text.size(), wp->cchText - 1);
            std::memcpy(wp->pszText, text.data(), n);
            wp->pszText[n] = '\0';
            wp->cchText = ULONG(n);
        }
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = ULONG(text.size());
    }
    return MRFROMLONG(TRUE);
}

bool queryColor(HWND hwnd, ULONG idRgb, ULONG idIndex, QColor& color)
{
    ULONG idFound = 0;
    LONG rgb = 0;
    if (WinQueryPresParam(hwnd, idRgb, idIndex, &idFound, sizeof rgb, &rgb, QPF_ID2COLORINDEX) != sizeof rgb)
        return false;
    color = QColor::fromRgb(QRgb(ULONG(rgb) & 0xFFFFFF));
    return true;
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
        return queryWindowParams(peer, static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_CREATE:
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

void registerBuiltinControls()
{
    registerStaticClass();
    registerButtonClass();
    registerNotebookClass();
}

}  // namespace pmwin
