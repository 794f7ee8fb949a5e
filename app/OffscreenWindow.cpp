#include "app/OffscreenWindow.h"

#include <cstdio>
#include <cstring>

#include "app/ClockCollection.h"
#include "app/MessageHelpers.h"
#include "app/Horaveld.h"
#include "app/HoraveldWindow.h"
#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "resources/Resources.h"

namespace {

bool CreateProfileClocks(OffscreenWindow* pw)
{
    AppData* pApp = pw->pApp;
    if (!OpenSettingsProfileForReading(pApp->hab, &pApp->hini)) return false;
    CreateClocks(pApp, pw->hwndClient, pw->hwndFrame, FALSE);
    if (pApp->hini && !ReadWindowPosition(pApp->hini, &pw->swpSaved)) pw->swpSaved.cx = pw->swpSaved.cy = 0;
    if (pApp->hini) PrfCloseProfile(pApp->hini);
    pApp->hini = NULLHANDLE;
    pApp->columns = ColumnCount(pApp->count, pApp->perColumn);
    return true;
}

}  // namespace

BOOL OpenOffscreenWindow(OffscreenWindow* pw)
{
    static AppData app;
    std::memset(pw, 0, sizeof *pw);
    pw->hab = WinInitialize(0);
    if (!pw->hab) {
        std::fprintf(stderr, "horaveld: %s\n",
                     LoadedText(IDS_NO_WINDOW_SYSTEM, "cannot start the window system").c_str());
        return FALSE;
    }
    pw->hmq = WinCreateMsgQueue(pw->hab, 0);
    WinRegisterClass(pw->hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID));
    WinRegisterClass(pw->hab, WC_HORAVELD, HoraveldWindow, CS_SIZEREDRAW, sizeof(PVOID));
    InitAppData(&app, pw->hab, pw->hmq);
    pw->pApp = &app;
    pw->hwndFrame = CreateMainWindow(&pw->hwndClient);
    if (!pw->hwndFrame) {
        std::fprintf(stderr, "horaveld: %s\n",
                     LoadedText(IDS_NO_CLOCK_WINDOW, "cannot create the clock window").c_str());
        CloseOffscreenWindow(pw);
        return FALSE;
    }
    WinSetWindowPtr(pw->hwndClient, QWL_USER, &app);
    if (!CreateProfileClocks(pw)) {
        CloseOffscreenWindow(pw);
        return FALSE;
    }
    return TRUE;
}

void CloseOffscreenWindow(OffscreenWindow* pw)
{
    if (pw->hwndFrame) WinDestroyWindow(pw->hwndFrame);
    if (pw->hmq) WinDestroyMsgQueue(pw->hmq);
    if (pw->hab) WinTerminate(pw->hab);
    std::memset(pw, 0, sizeof *pw);
}
