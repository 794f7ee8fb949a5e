// Which help instance serves a window: the help manager links them, frames
// and dialogs ask when the user wants help.
#include <unordered_map>

#include "platform/win/WinInternal.h"

namespace pmwin {
namespace {

std::unordered_map<HWND, HWND>& associations()
{
    static std::unordered_map<HWND, HWND> table;
    return table;
}

}  // namespace

void setAssociatedHelp(HWND hwndFrame, HWND hwndHelpInstance)
{
    if (hwndHelpInstance)
        associations()[hwndFrame] = hwndHelpInstance;
    else
        associations().erase(hwndFrame);
}

// A help instance lives as long as its object window.
HWND associatedHelp(HWND hwndFrame)
{
    auto it = associations().find(hwndFrame);
    if (it == associations().end()) return NULLHANDLE;
    return WinIsWindow(currentHab(), it->second) ? it->second : NULLHANDLE;
}

}  // namespace pmwin
