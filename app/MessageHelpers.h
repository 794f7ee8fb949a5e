// Message helpers shared by the shell and the settings dialogs.
#pragma once

#include <string>

#include "platform/os2.h"

// Room for one string of the string table and its NUL: a string holds at
// most 255 characters.
#define CCH_STRING 256

// Room for the reason a message gives, such as why a file cannot be used.
#define CCH_REASON 128

// Shows string idString of the string table in a modal error box owned by
// hwndOwner (0: the desktop); returns the box's result.
ULONG ShowErrorMessage(HWND hwndOwner, USHORT idString);

// Loads string idString of the program's module, or copies the built-in
// fallback when the string cannot be loaded.
void LoadStringOr(HAB hab, ULONG idString, PCSZ pszFallback, PSZ pszBuf, LONG cchBuf);

// String idString (or the fallback) as a printf format for the arguments
// that follow, the result as long as it comes out.
std::string LoadedText(ULONG idString, PCSZ pszFallback, ...);

// Names a control of a dialog for the screen reader with string idString
// (or the fallback), for a control that no label before it names.
void NameForScreenReader(HWND hwndDlg, ULONG idControl, ULONG idString, PCSZ pszFallback);

// Moves a window to the centre of the screen, shows and activates it.
void CentreWindow(HWND hwnd);
