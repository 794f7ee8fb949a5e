#include "app/PrintClocks.h"

#include <cstring>
#include <ctime>

#include "app/AppData.h"
#include "app/ClockCollection.h"
#include "app/Horaveld.h"
#include "app/HoraveldWindow.h"
#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"

namespace {

void PrintLine(std::FILE* out, USHORT index, const PANELTEXTS& t)
{
    std::fprintf(out, "%u\t%s\t%s\t%s\t%s\t%s\t%s\n", index + 1u, t.pszDesc, t.pszTime, t.pszDate, t.pszSunrise,
                 t.pszSunset, t.fCoords ? (t.fDay ? "day" : "night") : "");
}

// The clocks of the profile, read as the window reads them but without a
// question: an unreadable first record is reset as if the user chose OK.
// The profile is opened for reading only, so nothing is ever written.
void CreateProfileClocks(AppData* pApp, HWND hwndFrame, HWND hwndClient)
{
    pApp->hini = OpenSettingsProfileForReading(pApp->hab);
    CreateClocks(pApp, hwndClient, hwndFrame, FALSE);
    if (pApp->hini) PrfCloseProfile(pApp->hini);
    pApp->hini = NULLHANDLE;
}

}  // namespace

int PrintClocks(std::optional<int64_t> at, std::FILE* out)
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
    HWND hwndFrame = CreateMainWindow(&hwndClient);  // never shown
    WinSetWindowPtr(hwndClient, QWL_USER, &app);
    CreateProfileClocks(&app, hwndFrame, hwndClient);
    TickClocks(&app, static_cast<ULONG>(at ? *at : std::time(nullptr)));
    for (USHORT i = 0; i < app.count; ++i) {
        PANELTEXTS texts;
        if (app.panels[i] && QueryPanelTexts(app.panels[i], &texts)) PrintLine(out, i, texts);
    }
    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
