// A main window with real clock panels, and a modal dialog hook that stands
// in for the user of a notebook: the test gives it what to do as a lambda.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/ClockCollection.h"
#include "app/HoraveldWindow.h"
#include "dialogs/ProgramSettings.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "resources/Resources.h"
#include "MainWindowFixture.h"

namespace settingstest {

struct ClockSpec {
    const char16_t* desc;
    const char* tz;
};

// What a user finds and does inside the notebook.
inline HWND Item(HWND dlg, ULONG id) { return WinFindDlgItem(dlg, id); }
inline void Press(HWND dlg, ULONG id) { WinSendMsg(Item(dlg, id), BM_CLICK, MPFROMSHORT(TRUE), MPVOID); }
inline void SetSpin(HWND dlg, ULONG id, LONG value)
{
    WinSendMsg(Item(dlg, id), SPBM_SETCURRENTVALUE, MPFROMLONG(value), MPVOID);
}
inline void Check(HWND dlg, bool on) { WinSendMsg(Item(dlg, IDC_SHOWTITLEBAR), BM_SETCHECK, MPFROMSHORT(on), 0); }
inline void Select(HWND dlg, SHORT item)
{
    WinSendMsg(Item(dlg, IDC_CLOCKLIST), LM_SELECTITEM, MPFROMSHORT(item), MPFROMSHORT(TRUE));
}
inline std::vector<std::string> ListLines(HWND dlg)
{
    const HWND list = Item(dlg, IDC_CLOCKLIST);
    std::vector<std::string> lines;
    const SHORT n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (SHORT i = 0; i < n; ++i) {
        char sz[1024];
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof sz), MPFROMP(sz));
        lines.push_back(sz);
    }
    return lines;
}

class SettingsFixture : public ::testing::Test, protected MainWindowSession {
protected:
    std::function<void(HWND)> user;  // what the user does in the notebook
    std::vector<std::string> boxes;  // texts of the message boxes shown
    int dialogsShown = 0;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenMainWindow(600, 600));
        app.flags = PREF_TITLEBAR;
        app.descWidth = 40;  // the panels start at their own 55, so a sent width shows
        app.perColumn = 0;
        app.titleBar = WinWindowFromID(frame, FID_TITLEBAR);
        app.sysMenu = WinWindowFromID(frame, FID_SYSMENU);
        app.minMax = WinWindowFromID(frame, FID_MINMAX);
        WinSetModalDialogHook(ActAsUser, this);
        WinSetMessageBoxHook(NoteBox);
        current = this;
    }

    void TearDown() override
    {
        WinSetModalDialogHook(nullptr, nullptr);
        WinSetMessageBoxHook(nullptr);
        current = nullptr;
        CloseMainWindow();
    }

    // Real panels, each with the lines of its place, at no size until the
    // layout gives them one.
    void AddClocks(const std::vector<ClockSpec>& clocks)
    {
        for (const ClockSpec& c : clocks) {
            const USHORT i = app.count;
            WTDPANELDATA rec;
            InitDefaultPanelData(&rec, c.tz, reinterpret_cast<const UniChar*>(c.desc));
            rec.flFlags |= i ? WTDF_LINES & ~WTDF_LINEBOTTOM : WTDF_LINES;
            const HWND p = WinCreateWindow(client, WC_WTDISPLAYPANEL, "", 0, 0, 0, 0, 0, client, HWND_TOP,
                                           PANEL_ID_BASE + i, &rec, nullptr);
            ASSERT_TRUE(p);
            app.panels[i] = p;
            ++app.count;
        }
    }

    void AddNumberedClocks(USHORT n)
    {
        static const char16_t* names[] = {u"One", u"Two",   u"Three", u"Four",   u"Five",   u"Six",
                                          u"Seven", u"Eight", u"Nine",  u"Ten", u"Eleven", u"Twelve"};
        std::vector<ClockSpec> clocks;
        for (USHORT i = 0; i < n; ++i) clocks.push_back({names[i], "UTC0"});
        AddClocks(clocks);
    }

    WTDPANELDATA Record(HWND panel) const
    {
        WTDPANELDATA rec{};
        rec.cb = WTD_RECORD_SIZE;
        WinSendMsg(panel, WTDM_QUERYRECORD, MPFROMP(&rec), MPVOID);
        return rec;
    }

    bool TitleBarShown() const { return WinQueryWindow(app.titleBar, QW_PARENT) == frame; }

    std::vector<HWND> Panels() const { return {app.panels, app.panels + app.count}; }

    // Runs the notebook with the user's acts.
    void Run(std::function<void(HWND)> acts)
    {
        user = std::move(acts);
        EditProgramSettings(client);
        user = nullptr;
    }

private:
    static inline SettingsFixture* current = nullptr;

    static void ActAsUser(HWND dlg, PVOID pUser)
    {
        auto* self = static_cast<SettingsFixture*>(pUser);
        ++self->dialogsShown;
        if (self->user) {
            self->user(dlg);
        } else {
            WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPVOID);
        }
    }

    static ULONG NoteBox(const MSGBOXINFO* p)
    {
        if (current) current->boxes.push_back(p->pszText ? p->pszText : "");
        return MBID_OK;
    }
};

}  // namespace settingstest
