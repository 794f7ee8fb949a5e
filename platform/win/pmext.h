// What the window layer offers beyond Presentation Manager: hooks that let
// tests see and answer what a person would see, and the command-line
// helpers. The program's windows never depend on these.
#pragma once

#include "platform/win/pmwin.h"

// Rectangles passed to WinInvalidateRect for hwnd since the last call (window
// coordinates; a null rectangle is recorded as the whole window). Returns how
// many there were and copies at most cMax of them; clears the record.
ULONG WinTakeInvalidatedRects(HWND hwnd, PRECTL prcl, ULONG cMax);

// What a message box would show; the hook answers instead of a person.
struct MSGBOXINFO {
    HWND hwndOwner;
    PCSZ pszText;
    PCSZ pszCaption;
    ULONG flStyle;
};
typedef ULONG (*PFNMSGBOXHOOK)(const MSGBOXINFO* pinfo);
// Returns the previous hook; nullptr shows real message boxes.
PFNMSGBOXHOOK WinSetMessageBoxHook(PFNMSGBOXHOOK pfn);

// Called when a pop-up menu opens, with the menu and its owner, before the
// desktop shows it; returning TRUE suppresses the menu (tests choose an item
// with WinPostMsg instead).
typedef BOOL (*PFNMENUHOOK)(HWND hwndMenu, HWND hwndOwner, LONG x, LONG y);
PFNMENUHOOK WinSetPopupMenuHook(PFNMENUHOOK pfn);

// The help window the help instance shows, or NULLHANDLE; and the panel it
// shows (0 when none has been asked for).
HWND WinQueryHelpWindow(HWND hwndHelpInstance);
ULONG WinQueryHelpPanel(HWND hwndHelpInstance);

// Renders a window with its children into a PNG file. Returns FALSE when the
// file cannot be written.
BOOL WinSaveWindowImage(HWND hwnd, PCSZ pszFile);

// TRUE when a desktop can be reached: a display, or an off-screen platform.
BOOL WinDesktopAvailable(void);

// The directory of the running program, with a trailing "/".
LONG WinQueryProgramDir(LONG cchMax, PSZ pszDir);
