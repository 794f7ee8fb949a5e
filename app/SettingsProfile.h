// The settings profile horaveld.ini: where it lives, how its items are read
// at start, the reset prompt, and the save on close and at the end of the
// desktop session.
#pragma once

#include "app/AppData.h"
#include "app/Appearance.h"
#include "panel/PanelData.h"

#define PROFILE_FILENAME "horaveld.ini"
#define PROFILE_CONFIGDIR "horaveld"  // under the user's configuration directory
#define CCH_PROFILEPATH 4096

#define PRF_APP_PREFERENCES "Preferences"
#define PRF_APP_CLOCKDATA "ClockData"
#define PRF_APP_POSITION "Position"
#define PRF_KEY_PANEL "WTDPanel"
#define PRF_KEY_LOOK "WTDLook"

// Names the profile file to use instead of the usual place (--profile);
// NULL or "" goes back to the usual place.
void SetSettingsProfileFile(PCSZ pszFile);

// The profile file: the one named with SetSettingsProfileFile; else
// horaveld.ini beside the program when that directory is writable or the file
// is already there; else horaveld.ini in the user's configuration directory,
// which is created when fCreateDir. FALSE when no file can be named.
BOOL QuerySettingsProfileFile(BOOL fCreateDir, PSZ pszPath, ULONG cchMax);

// Opens the profile for the run and stores the handle in pApp->hini
// (NULLHANDLE when it cannot be opened; nothing is shown then).
void OpenSettingsProfile(AppData* pApp);

// Opens the profile for reading only, creating nothing; NULLHANDLE when there
// is none.
HINI OpenSettingsProfileForReading(HAB hab);

// Closes the profile without writing and forgets it, so that no later save
// writes either (the user chose to exit at the reset prompt).
void ForgetSettingsProfile(AppData* pApp);

// Copies the item into pDest and returns 1 when it is stored with exactly
// cbExpected bytes; else 0 with pDest untouched.
ULONG ReadProfileItem(PVOID pDest, USHORT cbExpected, HINI hini, PCSZ pszApp, PCSZ pszKey);

// The key of clock usIndex under a prefix: "WTDPanel07".
void ClockKey(PCSZ pszPrefix, USHORT usIndex, PSZ pszKey, ULONG cchKey);

// Flags, DescWidth, CompactThreshold and PerColumn into pApp; each keeps its
// default unless stored with its exact size.
void ReadPreferences(AppData* pApp);

// Count into pApp->count, at most MAX_CLOCKS; 0 when missing.
void ReadClockCount(AppData* pApp);

// Clock usIndex's record or appearance; FALSE when missing or of another size.
BOOL ReadClockRecord(HINI hini, USHORT usIndex, WTDPANELDATA* pData);
BOOL ReadClockLook(HINI hini, USHORT usIndex, WTDLOOK* pLook);

// The saved lower left corner and size of the frame in pswp (x, y, cx, cy);
// FALSE when an item is missing or of another size, or the width or height
// is not positive.
BOOL ReadWindowPosition(HINI hini, PSWP pswp);

// The reset prompt shown when clock 0's record cannot be read; TRUE when the
// user chose to reset the clocks rather than to exit.
BOOL AskResetSettings(HAB hab, HWND hwndOwner);

// Writes the window position, the preferences and every clock, then closes
// the profile; a later save opens it again. A save that cannot be kept shows
// an error box.
void SaveSettings(HWND hwndClient);

// The same save with nobody there to answer a box (a signal, the end of the
// desktop session): what fails is said on stderr. FALSE when the settings,
// or part of them, could not be kept.
BOOL SaveSettingsUnattended(HWND hwndClient);
