// The program's main window with its record and no clocks yet, in a PM
// session of its own: what both notebooks open on and change.
#pragma once

#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/HoraveldWindow.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"
#include "tests/support/PmSessionFixture.h"

struct MainWindowSession : PmSession {
    HWND frame = NULLHANDLE, client = NULLHANDLE;
    AppData app{};

    // Use with ASSERT_NO_FATAL_FAILURE, so a session that cannot start ends
    // the test.
    void OpenMainWindow(LONG cx, LONG cy)
    {
        WinBindModuleResources(NULLHANDLE, &ProgramResources);
        StartSession();
        ASSERT_TRUE(WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID)));
        ASSERT_TRUE(WinRegisterClass(hab, WC_HORAVELD, HoraveldWindow, CS_SIZEREDRAW, sizeof(PVOID)));
        ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_NOBYTEALIGN;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, WC_HORAVELD, "Horaveld", 0, NULLHANDLE, ID_MAINWND, &client);
        ASSERT_TRUE(frame);
        app.hab = hab;
        app.hmq = hmq;
        app.compactThreshold = 50;
        app.columns = 1;
        app.selected = NO_CLOCK;
        WinSetWindowPtr(client, QWL_USER, &app);
        WinSetWindowPos(frame, HWND_TOP, 100, 100, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    }

    void CloseMainWindow()
    {
        if (frame) WinDestroyWindow(frame);
        frame = client = NULLHANDLE;
        EndSession();
    }
};
