// The help window: a top-level PM window whose widget holds a text browser
// on the help library. Esc or closing it hides it; links are followed.
#pragma once

#include <string>

#include "platform/win/pmwin.h"

namespace pmwin {

// A hidden help window titled pszTitle, centred on the screen; NULLHANDLE
// when it cannot be made.
HWND createHelpWindow(PCSZ pszTitle);

// Shows the document at path scrolled to anchor ("" for its top), and
// brings the window to the front.
void showHelpDocument(HWND hwndHelp, const std::string& path, const std::string& anchor);

}  // namespace pmwin
