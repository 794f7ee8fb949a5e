// The settings profile horaveld.ini: where it lives, how its items are read
// at start, the reset prompt, and the save on close and at the end of the
// desktop session.
#pragma once

#include "app/AppData.h"
#include "app/Appearance.h"
#include "record/PanelData.h"

#define PROFILE_FILENAME "horaveld.ini"
#define PROFILE_CONFIGDIR "horaveld"  // under the user's configuration directory

#define PRF_APP_PREFERENCES "Preferences"
#define PRF_APP_CLOCKDATA "ClockData"
#define PRF_APP_POSITION "Position"
#define PRF_KEY_PANEL "WTDPanel"
#define PRF_KEY_LOOK "WTDLook"
#define PRF_KEY_DAYMARKER "DayMarker"  // 1 byte: 1 marks a clock on another day, 0 does not
#define PRF_KEY_ALWAYSONTOP "AlwaysOnTop"  // Preferences, 1 byte: 1 = ATHAND_ONTOP
#define PRF_KEY_ALLDESKTOPS "AllDesktops"  // 1 = ATHAND_ALLDESKTOPS
#define PRF_KEY_TRAYICON "TrayIcon"        // 1 = ATHAND_TRAY

// Names the profile file to use instead of the usual place (--profile);
// NULL or "" goes back to the usual place.
void SetSettingsProfileFile(PCSZ pszFile);

// The file the settings are saved in: the one named with
// SetSettingsProfileFile; else a horaveld.ini that lies beside the program
// when this user can write it; else horaveld.ini in the user's
// configuration directory, which is created when fCreateDir. FALSE when no
// file can be named.
BOOL QuerySettingsProfileFile(BOOL fCreateDir, PSZ pszPath, ULONG cchMax);

// The rule behind both, for a program in pszProgramDir (ending in "/"; ""
// for the current directory): pszWrite receives the file the settings are
// saved in, pszRead the file they are read from when that is another one
// (else ""). A horaveld.ini beside the program that this user cannot write
// (an installation of another user) gives the first settings of the user's
// own file until that file exists.
BOOL ChooseSettingsProfileFiles(PCSZ pszProgramDir, BOOL fCreateDir, PSZ pszRead, PSZ pszWrite, ULONG cchMax);

// The file the settings are read from at start: the one they are saved in,
// or, while the user's own file does not exist yet, a horaveld.ini beside the
// program that this user cannot write.
BOOL QuerySettingsProfileSource(BOOL fCreateDir, PSZ pszPath, ULONG cchMax);

// Claims the settings file for this run, so that no second window saves
// over the first one's changes. FALSE when another run has the file: it was
// asked to bring its window to the front (HVM_RAISE to its client), and
// this run is to end; the user is told on stderr.
BOOL ClaimSettingsProfile(HWND hwndClient);

// Opens the profile for the run and stores the handle in pApp->hini
// (NULLHANDLE when it cannot be opened). A profile that can only be read is
// opened for reading; the first save then opens the file it is saved in.
void OpenSettingsProfile(AppData* pApp);

// When the profile of the run cannot be used, says which file and why in a
// box, before the clocks are created.
void ReportSettingsProfileProblem(AppData* pApp, HWND hwndOwner);

// Opens the profile for reading only, creating nothing; *phini is NULLHANDLE
// when there is none. A file that cannot be used is named on stderr with the
// reason; FALSE when the caller must not go on with the default clocks (an
// interrupted save that cannot be undone here, a file another program
// keeps locked).
BOOL OpenSettingsProfileForReading(HAB hab, HINI* phini);

// Closes the profile without writing and forgets it, so that no later save
// writes either (the user chose to exit at the reset prompt).
void ForgetSettingsProfile(AppData* pApp);

// Copies the item into pDest and returns 1 when it is stored with exactly
// cbExpected bytes; else 0 with pDest untouched.
ULONG ReadProfileItem(PVOID pDest, USHORT cbExpected, HINI hini, PCSZ pszApp, PCSZ pszKey);

// The key of clock usIndex under a prefix: "WTDPanel07".
void ClockKey(PCSZ pszPrefix, USHORT usIndex, PSZ pszKey, ULONG cchKey);

// Flags, DescWidth, CompactThreshold, PerColumn and the three keys of
// atHand into pApp; each keeps its default unless stored with its exact
// size (and, for atHand, as 0 or 1).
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
// an error box, with the file's problem when the file is the cause; FALSE
// then.
BOOL SaveSettings(HWND hwndClient);

// The same save with nobody there to answer a box (a signal, the end of the
// desktop session): what fails is said on stderr. FALSE when the settings,
// or part of them, could not be kept.
BOOL SaveSettingsUnattended(HWND hwndClient);

// The save after a change the user made (OK in a notebook, a clock added or
// deleted), so that a crash or a power cut loses at most the window's last
// move. It runs as the unattended save, so no box stops it half-way and a
// failure is said on stderr; then the first failure of a run is shown once
// in a box, unless the start already said that changes cannot be saved.
// The clocks run on as they are, and the next save tries again.
void SaveChangedSettings(HWND hwndClient);
