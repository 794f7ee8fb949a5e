// Tray icons inside the window layer. Private to platform/win.
#pragma once

#include "platform/win/pmwin.h"

class QSystemTrayIcon;

namespace pmwin {

void registerTrayIconClass();

// The Qt icon of a tray icon window, or nullptr.
QSystemTrayIcon* trayIconOf(HWND hwndTray);

}  // namespace pmwin
