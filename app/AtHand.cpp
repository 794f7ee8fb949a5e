#include "app/AtHand.h"

#include <string>

#include "app/HoraveldWindow.h"
#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

HWND FrameOf(HWND hwndClient)
{
    return WinQueryWindow(hwndClient, QW_PARENT);
}

ULONG FrameHintsOf(USHORT atHand)
{
    return ((atHand & ATHAND_ONTOP) ? FHF_ONTOP : 0) | ((atHand & ATHAND_ALLDESKTOPS) ? FHF_ALLDESKTOPS : 0);
}

void ShowFrame(HWND hwndFrame)
{
    SWP swp;
    const bool fMinimized = WinQueryWindowPos(hwndFrame, &swp) && (swp.fl & SWP_MINIMIZE);
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0,
                    SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER | (fMinimized ? SWP_RESTORE : 0));
}

void ShowTrayIcon(AppData* pApp, HWND hwndClient)
{
    if (pApp->trayIcon) return;
    // The icon keeps its own copy of the images, so the pointer goes at once.
    HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, IDP_ICON);
    pApp->trayIcon = WinCreateTrayIcon(hwndClient, ID_TRAYICON, hptr);
    WinDestroyPointer(hptr);
    UpdateTrayToolTip(pApp);
}

void RemoveTrayIcon(AppData* pApp, HWND hwndClient)
{
    if (!pApp->trayIcon) return;
    WinDestroyWindow(pApp->trayIcon);
    pApp->trayIcon = NULLHANDLE;
    // Without the icon nothing could bring a hidden window back.
    HWND hwndFrame = FrameOf(hwndClient);
    if (!WinIsWindowVisible(hwndFrame)) ShowFrame(hwndFrame);
}

USHORT BitOfCommand(USHORT idCommand)
{
    switch (idCommand) {
    case IDM_ALWAYSONTOP:
        return ATHAND_ONTOP;
    case IDM_ALLDESKTOPS:
        return ATHAND_ALLDESKTOPS;
    case IDM_TRAYICON:
        return ATHAND_TRAY;
    }
    return 0;
}

// A character that would break the tooltip's line.
bool BreaksTheLine(UniChar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The text in UTF-8, the window layer's own, on one line.
std::string LineText(UconvObject uconv, const UniChar* puni)
{
    UniChar uni[128];
    size_t i = 0;
    for (; puni[i] && i + 1 < sizeof uni / sizeof uni[0]; ++i) uni[i] = BreaksTheLine(puni[i]) ? u' ' : puni[i];
    uni[i] = 0;
    CHAR sz[4 * sizeof uni / sizeof uni[0] + 1];
    return UniStrFromUcs(uconv, sz, uni, sizeof sz) == ULS_SUCCESS ? std::string(sz) : std::string();
}

std::string ToolTipText(const AppData* pApp, UconvObject uconv)
{
    std::string tip;
    for (USHORT i = 0; i < pApp->count; ++i) {
        PANELTEXTS t;
        if (!pApp->panels[i] || !QueryPanelTexts(pApp->panels[i], &t)) continue;
        if (!tip.empty()) tip += '\n';
        tip += LineText(uconv, t.puniDesc) + "  " + LineText(uconv, t.puniTime);
    }
    return tip;
}

void ShowOrHideWindow(HWND hwndClient)
{
    HWND hwndFrame = FrameOf(hwndClient);
    SWP swp;
    const bool fShown = WinIsWindowVisible(hwndFrame) && WinQueryWindowPos(hwndFrame, &swp) &&
                        !(swp.fl & SWP_MINIMIZE);
    if (fShown)
        WinShowWindow(hwndFrame, FALSE);
    else
        ShowFrame(hwndFrame);
}

// The icon's menu is the window's, over no clock.
void OpenTrayMenu(HWND hwndClient, AppData* pApp, MPARAM mp2)
{
    pApp->selected = NO_CLOCK;
    UpdateMenuItems(pApp);
    WinPopupMenu(HWND_DESKTOP, hwndClient, pApp->popupMenu, static_cast<SHORT>(SHORT1FROMMP(mp2)),
                 static_cast<SHORT>(SHORT2FROMMP(mp2)), 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
}

}  // namespace

void ApplyAtHand(HWND hwndClient)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    WinSetFrameHints(FrameOf(hwndClient), FHF_ONTOP | FHF_ALLDESKTOPS, FrameHintsOf(pApp->atHand));
    if (pApp->atHand & ATHAND_TRAY)
        ShowTrayIcon(pApp, hwndClient);
    else
        RemoveTrayIcon(pApp, hwndClient);
    UpdateAtHandItems(pApp);
}

void UpdateAtHandItems(const AppData* pApp)
{
    const ULONG flOffered = WinQueryDesktopFeatures();
    struct Item {
        USHORT id, bit;
        ULONG flFeature;
    } const items[] = {
        {IDM_ALWAYSONTOP, ATHAND_ONTOP, FHF_ONTOP},
        {IDM_ALLDESKTOPS, ATHAND_ALLDESKTOPS, FHF_ALLDESKTOPS},
        {IDM_TRAYICON, ATHAND_TRAY, DTF_TRAY},
    };
    for (const Item& it : items) {
        WinCheckMenuItem(pApp->popupMenu, it.id, (pApp->atHand & it.bit) != 0);
        WinEnableMenuItem(pApp->popupMenu, it.id, (flOffered & it.flFeature) != 0);
    }
}

BOOL ToggleAtHand(HWND hwndClient, USHORT idCommand)
{
    AppData* pApp = QueryAppData(hwndClient);
    const USHORT bit = BitOfCommand(idCommand);
    if (!pApp || !bit) return FALSE;
    pApp->atHand ^= bit;
    ApplyAtHand(hwndClient);
    SaveChangedSettings(hwndClient);
    return TRUE;
}

void UpdateTrayToolTip(const AppData* pApp)
{
    if (!pApp->trayIcon) return;
    UconvObject uconv = nullptr;
    if (UniCreateUconvObject(u"IBM-1208@subuni=\\x003F", &uconv) != ULS_SUCCESS) return;
    WinSetWindowText(pApp->trayIcon, ToolTipText(pApp, uconv).c_str());
    UniFreeUconvObject(uconv);
}

MRESULT OnTrayIconNotice(HWND hwndClient, MPARAM mp1, MPARAM mp2)
{
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return 0;
    switch (SHORT2FROMMP(mp1)) {
    case TN_CLICKED:
        ShowOrHideWindow(hwndClient);
        break;
    case TN_CONTEXTMENU:
        OpenTrayMenu(hwndClient, pApp, mp2);
        break;
    }
    return 0;
}
