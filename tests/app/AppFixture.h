// A main window as the entry routine builds it, with stand-in clock panels
// that record what they are sent, and hooks that answer message boxes and
// pop-up menus instead of a person.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/HoraveldWindow.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "resources/Resources.h"
#include "tests/support/PmSessionFixture.h"

struct PanelLog {
    std::vector<ULONG> messages;
    ULONG flags = 0;
    std::vector<ULONG> presParams;  // ids of WM_PRESPARAMCHANGED, in order
};

struct ShownBox {
    HWND owner;
    std::string text, caption;
    ULONG style;
};

struct OpenedMenu {
    HWND menu, owner;
    LONG x, y;
};

class AppFixture : public PmSessionFixture {
public:
    static inline std::vector<ShownBox> boxes;
    static inline ULONG boxAnswer = MBID_OK;
    static inline std::vector<OpenedMenu> menus;

protected:
    HWND frame = NULLHANDLE, client = NULLHANDLE;
    AppData app{};
    PanelLog logs[MAX_CLOCKS];

    void SetUp() override
    {
        boxes.clear();
        menus.clear();
        boxAnswer = MBID_OK;
        WinBindModuleResources(NULLHANDLE, &ProgramResources);
        ASSERT_NO_FATAL_FAILURE(PmSessionFixture::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, "TestPanel", TestPanelProc, CS_SIZEREDRAW, sizeof(PVOID)));
        ASSERT_TRUE(WinRegisterClass(hab, WC_HORAVELD, HoraveldWindow, CS_SIZEREDRAW, sizeof(PVOID)));
        ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST |
                   FCF_NOBYTEALIGN | FCF_ICON | FCF_ACCELTABLE | FCF_AUTOICON;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, WC_HORAVELD, "Horaveld", 0, NULLHANDLE, ID_MAINWND, &client);
        ASSERT_TRUE(frame);
        app.hab = hab;
        app.hmq = hmq;
        app.compactThreshold = 50;
        app.descWidth = 55;
        app.columns = 1;
        app.selected = NO_CLOCK;
        app.titleBar = WinWindowFromID(frame, FID_TITLEBAR);
        app.sysMenu = WinWindowFromID(frame, FID_SYSMENU);
        app.minMax = WinWindowFromID(frame, FID_MINMAX);
        app.popupMenu = WinLoadMenu(HWND_DESKTOP, NULLHANDLE, IDM_POPUP);
        WinSetWindowPtr(client, QWL_USER, &app);
        WinSetWindowPos(frame, HWND_TOP, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        WinSetMessageBoxHook(AnswerBox);
        WinSetPopupMenuHook(RecordMenu);
    }

    void TearDown() override
    {
        WinSetMessageBoxHook(nullptr);
        WinSetPopupMenuHook(nullptr);
        if (frame) WinDestroyWindow(frame);
        PmSessionFixture::TearDown();
    }

    // Adds n stand-in panels in one column of 100 x 50 pixels from the bottom.
    void AddPanels(USHORT n)
    {
        for (USHORT i = 0; i < n; ++i) {
            HWND p = WinCreateWindow(client, "TestPanel", nullptr, WS_VISIBLE, 0, i * 50, 100, 50, client, HWND_TOP,
                                     5000 + i, nullptr, nullptr);
            ASSERT_TRUE(p);
            WinSetWindowPtr(p, QWL_USER, &logs[i]);
            app.panels[i] = p;
        }
        app.count = n;
    }

    static size_t Count(const PanelLog& log, ULONG msg)
    {
        size_t n = 0;
        for (ULONG m : log.messages) n += m == msg;
        return n;
    }

private:
    static MRESULT EXPENTRY TestPanelProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        auto* log = static_cast<PanelLog*>(WinQueryWindowPtr(hwnd, QWL_USER));
        if (log && msg >= WM_USER) {
            log->messages.push_back(msg);
            if (msg == WTDM_QUERYFLAGS) return MRFROMLONG(log->flags);
            if (msg == WTDM_SETFLAGS) log->flags = LONGFROMMP(mp1);
            return 0;
        }
        if (log && msg == WM_MENUEND) log->messages.push_back(msg);
        if (log && msg == WM_PRESPARAMCHANGED) log->presParams.push_back(LONGFROMMP(mp1));
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    static ULONG AnswerBox(const MSGBOXINFO* p)
    {
        boxes.push_back({p->hwndOwner, p->pszText ? p->pszText : "", p->pszCaption ? p->pszCaption : "", p->flStyle});
        return boxAnswer;
    }

    static BOOL RecordMenu(HWND menu, HWND owner, LONG x, LONG y)
    {
        menus.push_back({menu, owner, x, y});
        return TRUE;
    }
};
