// A main window with real clock panels, and a stand-in user for the clock
// properties notebook: the modal dialog hook runs a test's actions on the
// open notebook, as a person would with its controls and keys.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/AppData.h"
#include "app/ClockCollection.h"
#include "app/HoraveldWindow.h"
#include "dialogs/ClockProperties.h"
#include "dialogs/ClockSetupPage.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/PanelData.h"
#include "resources/Resources.h"

namespace propstest {

inline std::u16string Text(const UniChar* p)
{
    std::u16string s;
    while (*p) s += char16_t(*p++);
    return s;
}

inline void SetText(UniChar* out, std::u16string_view s)
{
    size_t i = 0;
    for (; i < s.size(); ++i) out[i] = s[i];
    out[i] = 0;
}

// A window's own PP_FONTNAMESIZE; "" when it has none.
inline std::string OwnFont(HWND hwnd)
{
    CHAR sz[64] = "";
    ULONG found = 0;
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof sz - 1, sz, QPF_NOINHERIT);
    return sz;
}

// A colour a window has itself (as RGB, or an index as it is stored);
// WTD_NOCOLOR when it has none.
inline ULONG OwnColour(HWND hwnd, ULONG id)
{
    ULONG clr = 0, found = 0;
    return WinQueryPresParam(hwnd, id, 0, &found, sizeof clr, &clr, QPF_NOINHERIT) ? clr : WTD_NOCOLOR;
}

// A record as the shell saves one: system styles, "univ", the lines of the
// first clock.
inline WTDPANELDATA Record(PCSZ pszTZ, std::u16string_view desc, ULONG flFlags = WTDF_DEFAULT | WTDF_LINES)
{
    WTDPANELDATA d;
    std::memset(&d, 0, sizeof d);
    d.cb = WTD_RECORD_SIZE;
    d.flFlags = flFlags;
    std::strncpy(d.szTZ, pszTZ, WTD_TZ_MAX);
    std::strcpy(d.szLocale, "univ");
    SetText(d.uniDesc, desc);
    SetText(d.uniTimeFormat, u"%X");
    SetText(d.uniDateFormat, u"%x");
    return d;
}

// What the user saw when the notebook opened.
struct Opened {
    HWND dialog = NULLHANDLE;
    std::string title;
    ULONG focusId = 0;
};

class ClockPropsFixture : public ::testing::Test, protected MainWindowSession {
public:
    // The user's actions; the notebook is open, its frame given.
    static inline std::function<void(HWND)> user;
    static inline std::vector<Opened> opened;

protected:
    void SetUp() override
    {
        opened.clear();
        user = [](HWND dlg) { PressButton(dlg, DID_CANCEL); };
        ASSERT_NO_FATAL_FAILURE(OpenMainWindow(300, 200));
        std::strcpy(app.envTZ, "CET-1CEST");
        std::strcpy(app.envLang, "univ");
        WinSetModalDialogHook(RunUser, nullptr);
        WinSetMessageBoxHook(AnswerYes);
    }

    void TearDown() override
    {
        WinSetMessageBoxHook(nullptr);
        WinSetModalDialogHook(nullptr, nullptr);
        user = nullptr;
        CloseMainWindow();
    }

    // A panel at the end of the collection, created from the record.
    HWND AddPanel(const WTDPANELDATA& record)
    {
        const USHORT i = app.count;
        HWND h = WinCreateWindow(client, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 0, i * 50, 200, 50, client, HWND_TOP,
                                 PANEL_ID_BASE + i, const_cast<WTDPANELDATA*>(&record), nullptr);
        EXPECT_TRUE(h);
        app.panels[i] = h;
        app.count = i + 1;
        return h;
    }

    static WTDPANELDATA Query(HWND hwndPanel)
    {
        WTDPANELDATA d;
        std::memset(&d, 0, sizeof d);
        d.cb = WTD_RECORD_SIZE;
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwndPanel, WTDM_QUERYRECORD, MPFROMP(&d), MPVOID)));
        return d;
    }

    // The notebook's frame loaded from a control inside it.
    static HWND Book(HWND dlg) { return WinWindowFromID(dlg, IDC_NOTEBOOK); }
    static HWND Item(HWND dlg, ULONG id) { return WinFindDlgItem(dlg, id); }

    static void PressButton(HWND dlg, ULONG id)
    {
        WinSendMsg(WinWindowFromID(Book(dlg), id), BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    }

    static void Type(HWND dlg, ULONG id, const std::string& text) { WinSetWindowText(Item(dlg, id), text.c_str()); }

    static std::string FieldText(HWND dlg, ULONG id)
    {
        CHAR sz[1024];
        WinQueryWindowText(Item(dlg, id), sizeof sz, sz);
        return sz;
    }

    static void ChooseItem(HWND dlg, ULONG id, SHORT item)
    {
        WinSendMsg(Item(dlg, id), LM_SELECTITEM, MPFROMSHORT(item), MPFROMSHORT(TRUE));
    }

    static SHORT Selected(HWND dlg, ULONG id)
    {
        return SHORT1FROMMR(WinSendMsg(Item(dlg, id), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
    }

    static void Check(HWND dlg, ULONG id, BOOL f)
    {
        // A click, as the user's, tells the page.
        if (Checked(dlg, id) != f) WinSendMsg(Item(dlg, id), BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    }

    static BOOL Checked(HWND dlg, ULONG id)
    {
        return SHORT1FROMMR(WinSendMsg(Item(dlg, id), BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
    }

    static bool Shown(HWND dlg, ULONG id) { return WinQueryWindowULong(Item(dlg, id), QWL_STYLE) & WS_VISIBLE; }

    static std::string StatusLine(HWND dlg)
    {
        const HWND book = Book(dlg);
        const ULONG top = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_TOP, 0)));
        CHAR sz[512] = "";
        BOOKTEXT q = {sz, sizeof sz};
        WinSendMsg(book, BKM_QUERYSTATUSLINETEXT, MPFROMLONG(top), MPFROMP(&q));
        return sz;
    }

    static ULONG FocusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

private:
    // A test that is not about message boxes gets past them: a zone rule
    // that is not understood is kept, as the user typed it. The buttons are
    // the style's low four bits.
    static ULONG AnswerYes(const MSGBOXINFO* p) { return (p->flStyle & 0xF) == MB_YESNO ? MBID_YES : MBID_OK; }

    static void RunUser(HWND dlg, PVOID)
    {
        CHAR sz[128];
        WinQueryWindowText(dlg, sizeof sz, sz);
        opened.push_back({dlg, sz, FocusId()});
        if (user) user(dlg);
    }
};

// A colour well's id, as the appearance page's are.
constexpr ULONG IDC_WELL = 402;

// The notebook's session with the colour wheel's class, which WPCONFIG.DLL
// registers, and a colour well for the colour dialog to open on.
class ColourWheelFixture : public ClockPropsFixture {
protected:
    HLIB hlibConfig = NULLHANDLE;
    HWND well = NULLHANDLE;

    void SetUp() override
    {
        ClockPropsFixture::SetUp();
        hlibConfig = WinLoadLibrary(hab, "WPCONFIG.DLL");
        ASSERT_TRUE(hlibConfig);
    }

    void TearDown() override
    {
        if (well) WinDestroyWindow(well);
        if (hlibConfig) WinDeleteLibrary(hab, hlibConfig);
        ClockPropsFixture::TearDown();
    }

    void CreateWell()
    {
        well = WinCreateWindow(client, WC_STATIC, "", SS_TEXT | WS_VISIBLE, 10, 10, 40, 20, client, HWND_TOP, IDC_WELL,
                               nullptr, nullptr);
        ASSERT_TRUE(well);
    }
};

}  // namespace propstest
