// The font dialog with the program's reduced template 600: a face and a
// style are offered, and only the face is taken.
#pragma once

#include "platform/os2.h"

// Runs the font dialog over hwndOwner starting from face pszFace; on OK
// replaces pszFace (room cbRoom bytes) with the chosen face and returns 1,
// otherwise returns 0 and leaves it.
ULONG ChooseFont(HWND hwndOwner, PSZ pszFace, ULONG cbRoom);
