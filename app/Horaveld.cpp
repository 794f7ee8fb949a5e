#include "app/Horaveld.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ClockCollection.h"
#include "app/HoraveldWindow.h"
#include "app/MessageHelpers.h"
#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "platform/tz/tzzone.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

#define FRAME_FLAGS                                                                                        \
    (FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST |          \
     FCF_NOBYTEALIGN | FCF_ICON | FCF_ACCELTABLE | FCF_AUTOICON)
static_assert(FRAME_FLAGS == 0x4000D83B);

// HELPINIT's size in PM's own layout, eleven 4-byte fields, which is what the
// help manager is told whatever the size of a pointer here.
#define HELPINIT_CB 44

// What start-up made, so that a failure can undo exactly that.
struct StartupState {
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    HLIB hlibConfig = NULLHANDLE;
    HWND hwndHelp = NULLHANDLE;
    CHAR szError[CCH_STRING] = "";
};

bool RegisterClass(StartupState& s, PCSZ pszClass, PFNWP pfn)
{
    if (WinRegisterClass(s.hab, pszClass, pfn, CS_SIZEREDRAW, sizeof(PVOID))) return true;
    std::snprintf(s.szError, sizeof s.szError, "Failed to register class %s:\nWinGetLastError() = 0x%X\n", pszClass,
                  (unsigned)WinGetLastError(s.hab));
    return false;
}

// Steps 1 to 6: PM, the classes, the colour wheel library, the record and the
// window. Returns false with the failure text in s.szError.
bool StartPresentationManager(StartupState& s, AppData& app)
{
    s.hab = WinInitialize(0);
    if (!s.hab) {
        std::snprintf(s.szError, sizeof s.szError, "WinInitialize() failed.");
        return false;
    }
    s.hmq = WinCreateMsgQueue(s.hab, 0);
    if (!s.hmq) {
        std::snprintf(s.szError, sizeof s.szError, "Unable to create message queue:\nWinGetLastError() = 0x%X\n",
                      (unsigned)WinGetLastError(s.hab));
        return false;
    }
    if (!RegisterClass(s, WC_WTDISPLAYPANEL, WTDisplayPanel) || !RegisterClass(s, WC_HORAVELD, HoraveldWindow))
        return false;
    s.hlibConfig = WinLoadLibrary(s.hab, "WPCONFIG.DLL");

    InitAppData(&app, s.hab, s.hmq);
    s.hwndFrame = CreateMainWindow(&s.hwndClient);
    if (!s.hwndFrame) {
        std::snprintf(s.szError, sizeof s.szError, "Failed to create application window:\nWinGetLastError() = 0x%X\n",
                      (unsigned)WinGetLastError(s.hab));
        return false;
    }
    return true;
}

void StartHelp(StartupState& s)
{
    static CHAR szTitle[CCH_STRING];
    LoadStringOr(s.hab, IDS_PROGRAMTITLE, "Help", szTitle, sizeof szTitle);
    static CHAR szLibrary[] = "horaveld.hlp";
    HELPINIT hi = {};
    hi.cb = HELPINIT_CB;
    hi.phtHelpTable = reinterpret_cast<PHELPTABLE>(static_cast<uintptr_t>(MAKEULONG(ID_MAINWND, 0xFFFF)));
    hi.fShowPanelId = CMIC_HIDE_PANEL_ID;
    hi.pszHelpWindowTitle = szTitle;
    hi.pszHelpLibraryName = szLibrary;
    // Without the help library the program runs on without help.
    s.hwndHelp = WinCreateHelpInstance(s.hab, &hi);
    WinAssociateHelpInstance(s.hwndHelp, s.hwndFrame);
}

// Being told to stop (by kill, Ctrl+C or a closed terminal) closes the
// window as Exit does, so the settings are kept.
void SaveOnSignals(HWND hwndClient)
{
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) WinPostMsgOnSignal(signo, hwndClient, HVM_SIGNALCLOSE);
}

// A simulated clock can be held to look at the window at one instant
// (SIGUSR1) and let run on (SIGUSR2); the system's clock is not touched.
void HoldOnSignals(HWND hwndClient)
{
    if (!WinQueryClockSpeed()) return;
    WinPostMsgOnSignal(SIGUSR1, hwndClient, HVM_HOLDCLOCK);
    WinPostMsgOnSignal(SIGUSR2, hwndClient, HVM_RUNCLOCK);
}

// A signal ended the start box: the window is not to be shown at all.
bool QuitWaiting(HAB hab)
{
    QMSG qmsg;
    return WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

// Returns the exit code that came with WM_QUIT.
int RunMessageLoop(HAB hab)
{
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    return static_cast<int>(LONGFROMMP(qmsg.mp1));
}

void Shutdown(StartupState& s)
{
    WinReleaseInstance();
    if (s.hwndHelp) WinDestroyHelpInstance(s.hwndHelp);
    if (s.hwndFrame) WinDestroyWindow(s.hwndFrame);
    if (s.hmq) WinDestroyMsgQueue(s.hmq);
    if (s.hab) WinTerminate(s.hab);
}

}  // namespace

void InitAppData(AppData* pApp, HAB hab, HMQ hmq)
{
    std::memset(pApp, 0, sizeof *pApp);
    pApp->hab = hab;
    pApp->hmq = hmq;
    pApp->compactThreshold = DEFAULT_COMPACT_THRESHOLD;
    pApp->descWidth = DEFAULT_DESC_WIDTH;
    pApp->fDayMark = TRUE;
    pApp->count = 0;
    // The program's own zone is TZ, else the system's, so the local clock
    // shows local time on a machine without TZ.
    TzQueryEnvironmentZone(pApp->envTZ, sizeof pApp->envTZ);
    if (const char* lang = std::getenv("LANG")) std::snprintf(pApp->envLang, sizeof pApp->envLang, "%s", lang);
}

HWND CreateMainWindow(PHWND phwndClient)
{
    ULONG flCreate = FRAME_FLAGS;
    return WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, WC_HORAVELD, "Horaveld", 0, NULLHANDLE, ID_MAINWND,
                              phwndClient);
}

int RunHoraveld()
{
    static AppData app;
    StartupState s;
    if (!StartPresentationManager(s, app)) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, s.szError, "Program Initialization Error", 0,
                      MB_CANCEL | MB_ICONHAND);
        if (s.hlibConfig) WinDeleteLibrary(s.hab, s.hlibConfig);
        Shutdown(s);
        // A program that could not start says so to its caller too.
        return EXIT_FAILURE;
    }
    WinSetWindowPtr(s.hwndClient, QWL_USER, &app);
    app.titleBar = WinWindowFromID(s.hwndFrame, FID_TITLEBAR);
    app.sysMenu = WinWindowFromID(s.hwndFrame, FID_SYSMENU);
    app.minMax = WinWindowFromID(s.hwndFrame, FID_MINMAX);
    StartHelp(s);
    app.popupMenu = WinLoadMenu(HWND_DESKTOP, NULLHANDLE, IDM_POPUP);
    // Before the boxes of the start: a signal while one is open ends it and
    // the program, instead of killing the program where it stands.
    SaveOnSignals(s.hwndClient);
    if (!ClaimSettingsProfile(s.hwndClient)) {
        WinDeleteLibrary(s.hab, s.hlibConfig);
        Shutdown(s);
        return EXIT_SUCCESS;
    }
    OpenSettingsProfile(&app);
    // Owned by the desktop: no window of the program is visible yet.
    ReportSettingsProfileProblem(&app, HWND_DESKTOP);
    HoldOnSignals(s.hwndClient);
    if (!QuitWaiting(s.hab)) CreateClockPanels(s.hwndFrame, s.hwndClient);

    int exitCode = RunMessageLoop(s.hab);

    WinStopTimer(s.hab, s.hwndClient, TIMER_TICK);
    WinDeleteLibrary(s.hab, s.hlibConfig);
    Shutdown(s);
    return exitCode;
}
