// The application data record: one per run, attached to the client window.
#pragma once

#include "platform/os2.h"

#define MAX_CLOCKS 12
#define NO_CLOCK 0xFFFF
#define TIMER_TICK 2
#define TICK_INTERVAL_MS 100  // the longest a tick may come after its second

// Preference bits of AppData::flags
#define PREF_TITLEBAR 0x0001

// What keeps the clocks at hand (AppData::atHand), each stored under a key
// of its own
#define ATHAND_ONTOP 0x0001        // the window stays above the others
#define ATHAND_ALLDESKTOPS 0x0002  // the window is on every workspace
#define ATHAND_TRAY 0x0004         // an icon in the desktop's tray

#define DEFAULT_COMPACT_THRESHOLD 50
#define DEFAULT_DESC_WIDTH 55
#define MAX_DESC_WIDTH 100  // percent of the panel, the whole of it

#define CCH_PROFILEPATH 4096

// The settings profile of the run, as OpenSettingsProfile chose it.
struct PROFILESTATE {
    CHAR szFile[CCH_PROFILEPATH];  // the file chosen at start; empty when none could be named
    ULONG ulProblem;               // why szFile cannot be used (PRFERR_*)
    BOOL fReadOnlyHandle;          // AppData.hini was opened for reading only
    BOOL fStartedWithout;          // szFile could not be used at start: the clocks are not its, so it is never written
    BOOL fChosen;                  // OpenSettingsProfile has run and no exit was chosen
    BOOL fSaving;                  // a save is under way; its error box may be open
    BOOL fFailureTold;             // the user was told that changes are not kept; until a save succeeds
};

struct AppData {
    HAB hab;
    HMQ hmq;
    HINI hini;                  // the settings profile while it is open
    HWND panels[MAX_CLOCKS];    // clocks 0 … count-1 without gaps
    HWND titleBar;
    HWND sysMenu;
    HWND minMax;
    HWND popupMenu;
    USHORT count;
    CHAR envTZ[64];             // TZ at start, at most 63 characters
    CHAR envLang[33];           // LANG at start, at most 32 characters
    USHORT selected;            // clock under the pointer at the last menu; NO_CLOCK
    USHORT flags;               // PREF_*
    USHORT compactThreshold;    // panel height in pixels below which panels are compact
    USHORT perColumn;           // clocks per column; 0: one column
    USHORT columns;             // at least 1
    UCHAR descWidth;            // compact description width in percent
    BOOL fDayMark;              // a clock on another day than the local one says "+1" or "−1"
    USHORT atHand;              // ATHAND_*
    HWND trayIcon;              // the tray icon while it is shown
    ULONG lastTick;             // time of the last tick that reached the panels; 0 before it
    ULONG tickCount;            // ticks that reached the panels
    ULONG nextTick;             // when a clock shows something new next; 0: at the next second
    BOOL fTickTimer;            // timer 2 runs
    LONG travelOffset;          // seconds from now to the instant the clocks show; 0: now
    PROFILESTATE profile;
};

inline AppData* QueryAppData(HWND hwndClient)
{
    return static_cast<AppData*>(WinQueryWindowPtr(hwndClient, QWL_USER));
}
