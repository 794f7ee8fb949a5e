// Every dialog walked with the keyboard alone: Tab goes once round all that
// takes the focus, in the order a reader of the dialog expects, and Shift+Tab
// retraces exactly that way. In a notebook the round is the page, the common
// buttons, then the tabs (the notebook's own focus).
#include <functional>
#include <vector>

#include "ClockPropsFixture.h"
#include "app/ClockCollection.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/FontDialog.h"
#include "dialogs/ProgramSettings.h"

namespace {

using namespace propstest;

constexpr ULONG HELP = IDC_NOTEBOOK_HELP;

void Cancel(HWND dlg)
{
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

void TurnToLastPage(HWND dlg)
{
    const HWND book = WinWindowFromID(dlg, IDC_NOTEBOOK);
    const ULONG last = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_LAST, 0)));
    WinSendMsg(book, BKM_TURNTOPAGE, MPFROMLONG(last), MPVOID);
}

// The ids that n presses of the key reach from the focused control.
std::vector<ULONG> Walk(USHORT fs, USHORT vk, size_t n)
{
    std::vector<ULONG> ids;
    for (size_t i = 0; i < n; ++i) {
        WinSimulateKey(NULLHANDLE, fs, vk, 0);
        ids.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
    }
    return ids;
}

class TabOrder : public ColourWheelFixture {
protected:
    void Command(USHORT id) { WinSendMsg(client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE)); }
};

TEST_F(TabOrder, TabGoesRoundEveryDialogAndShiftTabRetracesIt)
{
    struct Case {
        const char* name;
        ULONG clockFlags;
        std::function<void()> open;
        std::vector<ULONG> ring;                   // from its first stop, once round
        std::function<void(HWND)> onTarget;        // before the walk, in the dialog walked
        std::function<void(HWND)> towardsTarget;   // in a dialog that opens the one walked
    };
    const Case cases[] = {
        {"program settings", WTDF_DEFAULT, [this] { EditProgramSettings(client); },
         {IDC_SHOWTITLEBAR, IDC_SHOWDAYMARK, IDC_COMPACTTHRESHOLD, IDC_DESCWIDTH, IDC_PERCOLUMN, IDC_CLOCKLIST,
          DID_OK, DID_CANCEL, HELP, IDC_NOTEBOOK},
         nullptr, nullptr},
        {"clock setup page, system styles: no seconds after the time style", WTDF_DEFAULT,
         [this] { EditClockProperties(client, 0); },
         {IDC_DESCRIPTION, IDC_ZONERULE, IDC_CHOOSEZONE, IDC_LOCALE, IDC_USECOORDS, IDC_TIMESTYLE, IDC_NOSECONDS,
          IDC_DATESTYLE, DID_OK, DID_CANCEL, HELP, IDC_NOTEBOOK},
         nullptr, nullptr},
        {"clock setup page, custom styles: each format after its style", WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM,
         [this] { EditClockProperties(client, 0); },
         {IDC_DESCRIPTION, IDC_ZONERULE, IDC_CHOOSEZONE, IDC_LOCALE, IDC_USECOORDS, IDC_TIMESTYLE, IDC_TIMEFORMAT,
          IDC_DATESTYLE, IDC_DATEFORMAT, DID_OK, DID_CANCEL, HELP, IDC_NOTEBOOK},
         nullptr, nullptr},
        {"appearance page", WTDF_DEFAULT, [this] { EditClockProperties(client, 0); },
         {IDC_CHOOSEFONT, IDC_CHOOSEBACKGROUND, IDC_CHOOSEFOREGROUND, IDC_CHOOSEBORDER, IDC_CHOOSESEPARATOR, DID_OK,
          DID_CANCEL, HELP, IDC_NOTEBOOK},
         TurnToLastPage, nullptr},
        {"add clock", WTDF_DEFAULT, [this] { AddClock(client); },
         {IDC_DESCRIPTION, IDC_ZONERULE, IDC_CHOOSEZONE, IDC_LOCALE, IDC_USECOORDS, IDC_TIMESTYLE, IDC_NOSECONDS,
          IDC_DATESTYLE, DID_OK, DID_CANCEL, HELP, IDC_NOTEBOOK},
         nullptr, nullptr},
        {"zone dialog from the page's \"...\"", WTDF_DEFAULT, [this] { EditClockProperties(client, 0); },
         {IDC_FINDPLACE, IDC_COUNTRYLIST, IDC_ZONELIST, IDC_LATDEGREES, IDC_LATMINUTES, IDC_LONGDEGREES,
          IDC_LONGMINUTES, IDC_ZONETZ, DID_OK, DID_CANCEL},
         nullptr,
         [](HWND dlg) { WinSendMsg(WinFindDlgItem(dlg, IDC_CHOOSEZONE), BM_CLICK, MPFROMSHORT(FALSE), MPVOID); }},
        {"colour dialog", WTDF_DEFAULT,
         [this] {
             LONG rgb = 0x102030;  // what the dialog opens on
             WinSetPresParam(app.panels[0], PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
             ChooseColour(client, app.panels[0]);
         },
         {IDC_COLOURWHEEL, IDC_RED, IDC_GREEN, IDC_BLUE, IDC_COLOUROK, IDC_COLOURRESET, DID_CANCEL}, nullptr,
         nullptr},
        {"font dialog", WTDF_DEFAULT,
         [this] {
             CHAR szFace[32] = "WarpSans";
             ChooseFont(client, szFace, sizeof szFace);
         },
         {DID_NAME, DID_STYLE, DID_OK, DID_CANCEL}, nullptr, nullptr},
        {"product information", WTDF_DEFAULT, [this] { Command(IDM_PRODUCTINFO); }, {DID_OK}, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        AddPanel(Record("UTC0", u"Somewhere", c.clockFlags));
        const size_t n = c.ring.size();
        std::vector<ULONG> forward, backward;
        bool walked = false;
        user = [&](HWND dlg) {
            if (WinFindDlgItem(dlg, c.ring.front()) && !walked) {
                if (c.onTarget) c.onTarget(dlg);
                WinSetFocus(HWND_DESKTOP, WinFindDlgItem(dlg, c.ring.front()));
                forward = Walk(0, VK_TAB, n);
                backward = Walk(KC_SHIFT, VK_BACKTAB, n);
                walked = true;
            } else if (c.towardsTarget) {
                c.towardsTarget(dlg);
            }
            Cancel(dlg);
        };
        c.open();
        ASSERT_TRUE(walked) << c.name;
        std::vector<ULONG> wantForward(c.ring.begin() + 1, c.ring.end());
        wantForward.push_back(c.ring.front());
        std::vector<ULONG> wantBackward(c.ring.rbegin(), c.ring.rend() - 1);
        wantBackward.push_back(c.ring.front());
        EXPECT_EQ(forward, wantForward) << c.name << ": Tab";
        EXPECT_EQ(backward, wantBackward) << c.name << ": Shift+Tab";
        for (HWND p : std::vector<HWND>(app.panels, app.panels + app.count)) WinDestroyWindow(p);
        app.count = 0;
    }
}

// The keyboard goes on where it was: a dialog that closes gives the focus
// back to the control or the clock that opened it.
TEST_F(TabOrder, TheFocusGoesBackToWhatOpenedTheDialog)
{
    struct Case {
        const char* name;
        ULONG opener;         // on a page of the clock properties; 0: a command of the window
        USHORT command;
        bool onAppearance;
    } cases[] = {
        {"zone dialog from \"...\"", IDC_CHOOSEZONE, 0, false},
        {"font dialog from \"Font...\"", IDC_CHOOSEFONT, 0, true},
        {"colour dialog from a colour button", IDC_CHOOSEBACKGROUND, 0, true},
        {"program settings from the clock", 0, IDM_PROGRAMSETTINGS, false},
        {"clock properties from the clock", 0, IDM_CLOCKPROPERTIES, false},
        {"product information from the clock", 0, IDM_PRODUCTINFO, false},
    };
    AddPanel(Record("UTC0", u"Somewhere"));
    for (const Case& c : cases) {
        HWND focusAfterInner = NULLHANDLE;
        int depth = 0;
        user = [&](HWND dlg) {
            ++depth;
            if (c.opener && depth == 1) {
                if (c.onAppearance) TurnToLastPage(dlg);
                const HWND opener = WinFindDlgItem(dlg, c.opener);
                WinSetFocus(HWND_DESKTOP, opener);
                WinSendMsg(opener, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
                focusAfterInner = WinQueryFocus(HWND_DESKTOP);
                EXPECT_EQ(focusAfterInner, opener) << c.name;
            }
            Cancel(dlg);
        };
        WinSetFocus(HWND_DESKTOP, app.panels[0]);
        app.selected = 0;
        if (c.opener)
            EditClockProperties(client, 0);
        else
            Command(c.command);
        EXPECT_EQ(depth, c.opener ? 2 : 1) << c.name << ": the dialogs opened";
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), app.panels[0]) << c.name << ": back on the clock";
    }
}

}  // namespace
