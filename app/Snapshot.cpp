#include "app/Snapshot.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/AppData.h"
#include "app/ClockCollection.h"
#include "app/CommandLine.h"
#include "app/Horaveld.h"
#include "app/HoraveldWindow.h"
#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"

namespace {

struct FrameSize {
    LONG cx, cy;
};

// The clocks of the profile and the frame's size, read without a question
// (an unreadable first record is reset as if the user chose OK) and from a
// profile opened for reading only, so nothing is ever written.
FrameSize CreateProfileClocks(AppData* pApp, HWND hwndFrame, HWND hwndClient)
{
    FrameSize size = {DEFAULT_WINDOW_CX, DEFAULT_WINDOW_CY};
    pApp->hini = OpenSettingsProfileForReading(pApp->hab);
    CreateClocks(pApp, hwndClient, hwndFrame, FALSE);
    SWP swp{};
    if (pApp->hini && ReadWindowPosition(pApp->hini, &swp)) size = {swp.cx, swp.cy};
    if (pApp->hini) PrfCloseProfile(pApp->hini);
    pApp->hini = NULLHANDLE;
    pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
    return size;
}

bool RenderFrame(HWND hwndFrame, const AppData* pApp, ULONG ulTime, FrameSize size, const char* pszFile)
{
    size.cx = std::clamp<LONG>(size.cx, 1, SNAPSHOT_MAX_SIDE);
    size.cy = std::clamp<LONG>(size.cy, 1, SNAPSHOT_MAX_SIDE);
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, size.cx, size.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    TickClocks(pApp, ulTime);
    WinUpdateWindow(hwndFrame);
    return WinSaveWindowImage(hwndFrame, pszFile);
}

}  // namespace

int SnapshotClocks(const char* pszFile, std::optional<int64_t> at, int cx, int cy)
{
    HAB hab = WinInitialize(0);
    if (!hab) {
        std::fprintf(stderr, "horaveld: cannot start the window system\n");
        return 1;
    }
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID));
    WinRegisterClass(hab, WC_HORAVELD, HoraveldWindow, CS_SIZEREDRAW, sizeof(PVOID));
    static AppData app;
    InitAppData(&app, hab, hmq);
    HWND hwndClient = NULLHANDLE;
    HWND hwndFrame = CreateMainWindow(&hwndClient);
    int rc = 0;
    if (!hwndFrame) {
        std::fprintf(stderr, "horaveld: cannot create the clock window\n");
        rc = 1;
    } else {
        WinSetWindowPtr(hwndClient, QWL_USER, &app);
        FrameSize size = CreateProfileClocks(&app, hwndFrame, hwndClient);
        if (cx > 0 && cy > 0) size = {cx, cy};
        const ULONG ulTime = static_cast<ULONG>(at ? *at : std::time(nullptr));
        if (!RenderFrame(hwndFrame, &app, ulTime, size, pszFile)) {
            std::fprintf(stderr, "horaveld: cannot write the picture to %s\n", pszFile);
            rc = 1;
        }
        WinDestroyWindow(hwndFrame);
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return rc;
}
