// The memory that opening and closing the dialogs leaves behind: a window
// with twelve clocks opens each dialog 50 times, as its menu and the pages of
// the clock properties would, a stand-in user cancelling each, and prints
// the resident set (/proc/self/statm) and the live heap after each round.
//   bench_dialogs [OPENINGS]
// Run it under Xvfb (bench/dialogs.sh) or with QT_QPA_PLATFORM=offscreen.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/AppData.h"
#include "app/ClockCollection.h"
#include "app/HoraveldWindow.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "resources/Resources.h"

namespace {

int openings = 50;
int innerOpened = 0;
int opened = 0;         // dialogs the user saw, notebooks included
ULONG innerButton = 0;  // the page button that opens the inner dialog; 0: none
HWND notebook = NULLHANDLE, button = NULLHANDLE;

double ResidentMb()
{
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

double HeapMb()
{
    return double(mallinfo2().uordblks) / 1e6;
}

void Cancel(HWND dlg)
{
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// The user: cancels each dialog; in a notebook with an inner button to
// press, presses it again each time the inner dialog has closed.
void User(HWND dlg, PVOID)
{
    ++opened;
    const bool isNotebook = WinWindowFromID(dlg, IDC_NOTEBOOK) != NULLHANDLE;
    if (isNotebook && innerButton && !notebook) {
        notebook = dlg;
        button = WinFindDlgItem(dlg, innerButton);
        WinPostMsg(button, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
        return;
    }
    Cancel(dlg);
    if (isNotebook) return;
    if (++innerOpened < openings)
        WinPostMsg(button, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    else
        Cancel(notebook);
}

void Pump(HAB hab)
{
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
}

void Command(HWND client, USHORT id)
{
    WinSendMsg(client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

void Report(const char* what)
{
    std::printf("%-40s %8.1f %8.1f %8d\n", what, ResidentMb(), HeapMb(), opened);
    opened = 0;
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) openings = std::max(1, std::atoi(argv[1]));
    WinBindModuleResources(NULLHANDLE, &ProgramResources);
    HAB hab = WinInitialize(0);
    HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : NULLHANDLE;
    if (!hmq || !WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID)) ||
        !WinRegisterClass(hab, WC_HORAVELD, HoraveldWindow, CS_SIZEREDRAW, sizeof(PVOID))) {
        std::fputs("bench_dialogs: no PM session\n", stderr);
        return 1;
    }
    HLIB hlibConfig = WinLoadLibrary(hab, "WPCONFIG.DLL");
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_NOBYTEALIGN | FCF_ICON;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, WC_HORAVELD, "Horaveld", 0, NULLHANDLE, ID_MAINWND, &client);
    static AppData app{};
    app.hab = hab;
    app.hmq = hmq;
    app.compactThreshold = 50;
    app.descWidth = 55;
    std::strcpy(app.envTZ, "UTC0");
    std::strcpy(app.envLang, "univ");
    app.popupMenu = WinLoadMenu(HWND_DESKTOP, NULLHANDLE, IDM_POPUP);
    WinSetWindowPtr(client, QWL_USER, &app);
    for (USHORT i = 0; i < MAX_CLOCKS; ++i) {
        const UniChar uniDesc[] = {'C', 'l', 'o', 'c', 'k', 0};
        WTDPANELDATA data;
        InitDefaultPanelData(&data, "UTC0", uniDesc);
        app.panels[i] = WinCreateWindow(client, WC_WTDISPLAYPANEL, "", 0, 0, 0, 0, 0, client, HWND_TOP,
                                        PANEL_ID_BASE + i, &data, nullptr);
        LONG rgb = 0x202020;
        WinSetPresParam(app.panels[i], PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
        WinSetPresParam(app.panels[i], PP_FONTNAMESIZE, sizeof "9.WarpSans", const_cast<char*>("9.WarpSans"));
    }
    app.count = MAX_CLOCKS;
    app.columns = ColumnCount(app.count, 4);
    app.perColumn = 4;
    WinSetWindowPos(frame, HWND_TOP, 100, 100, 500, 350, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    Pump(hab);
    WinSetModalDialogHook(User, nullptr);

    struct Round {
        const char* what;
        USHORT command;
        ULONG innerButton;
    } const rounds[] = {
        {"program settings", IDM_PROGRAMSETTINGS, 0},
        {"clock properties", IDM_CLOCKPROPERTIES, 0},
        {"font dialog, in one clock properties", IDM_CLOCKPROPERTIES, IDC_CHOOSEFONT},
        {"colour dialog, in one clock properties", IDM_CLOCKPROPERTIES, IDC_CHOOSEBACKGROUND},
    };
    std::printf("%d openings each; after each round:\n%-40s %8s %8s %8s\n", openings, "", "RSS MB", "heap MB",
                "dialogs");
    Report("start");
    for (const Round& r : rounds) {
        innerButton = r.innerButton;
        app.selected = 0;
        if (innerButton) {
            notebook = button = NULLHANDLE;
            innerOpened = 0;
            Command(client, r.command);
            Pump(hab);
        } else {
            for (int i = 0; i < openings; ++i) {
                Command(client, r.command);
                Pump(hab);
            }
        }
        Report(r.what);
    }
    WinSetModalDialogHook(nullptr, nullptr);
    WinDestroyWindow(frame);
    if (hlibConfig) WinDeleteLibrary(hab, hlibConfig);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
