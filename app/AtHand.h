// Keeping the clocks at hand: the window above the others and on every
// workspace, and an icon in the desktop's tray whose tooltip tells the
// times, whose click shows or hides the window and whose menu is the
// window's pop-up menu.
#pragma once

#include "app/AppData.h"

#define ID_TRAYICON 7000  // the tray icon's window id, in its WM_CONTROL

// Gives the frame pApp->atHand as read at start, or after a change: the
// hints of the frame, the tray icon shown or taken away, and the menu
// items. A window hidden by the tray is shown again when the icon goes.
void ApplyAtHand(HWND hwndClient);

// The pop-up menu's three items as the preferences stand, each disabled
// where the desktop offers nothing for it.
void UpdateAtHandItems(const AppData* pApp);

// Commands IDM_ALWAYSONTOP, IDM_ALLDESKTOPS and IDM_TRAYICON: the
// preference turns, applies and is saved. FALSE for another command.
BOOL ToggleAtHand(HWND hwndClient, USHORT idCommand);

// The tray icon's tooltip: each clock's description and time as its panel
// shows them now.
void UpdateTrayToolTip(const AppData* pApp);

// WM_CONTROL from the tray icon (mp1: its id and the TN_* code; mp2: the
// pointer's position on the desktop).
MRESULT OnTrayIconNotice(HWND hwndClient, MPARAM mp1, MPARAM mp2);
