// Menus inside the window layer: the Qt menu that shows a WC_MENU window.
#pragma once

#include "platform/win/pmwin.h"

class QMenu;

namespace pmwin {

// The QMenu of a menu window from WinLoadMenu (or of one of its submenus),
// or nullptr.
QMenu* menuOf(HWND hwndMenu);

}  // namespace pmwin
