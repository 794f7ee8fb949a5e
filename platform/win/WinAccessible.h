// What the desktop's accessibility is told of the windows of user classes.
#pragma once

#include "platform/win/pmwin.h"

namespace pmwin {

// From now on the windows of user classes that answer WM_QUERYACCROLE are
// told of with that role, their names and texts. Again for each new Qt
// application.
void installAccessibleFactory();

// Forgets what a window being destroyed last told the screen reader.
void forgetAccessibleText(HWND hwnd);

}  // namespace pmwin
