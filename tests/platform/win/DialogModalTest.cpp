// Modal dialogs: WinDlgBox runs a nested loop in which the owner's timer
// keeps ticking and its frame takes no input, and ends with the result that
// the user's action or the program's WinDismissDlg gives.
#include <QTest>
#include <QWindow>

#include "DialogFixture.h"

namespace {

using namespace dlgtest;

// What the owner's timer does once it has ticked twice inside the dialog.
using Action = std::function<void(HWND hwndDlg)>;

struct Stage {
    HWND frame = NULLHANDLE;
    HWND dialog = NULLHANDLE;
    int ticks = 0;
    bool acted = false;
    BOOL ownerEnabledDuringDialog = TRUE;
    Action action;
    ULONG dismissInInit = 0;  // non-zero: WM_INITDLG dismisses with this
};
Stage* stage = nullptr;

constexpr ULONG ID_TICK = 7;

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_TIMER && SHORT1FROMMP(mp1) == ID_TICK && stage->dialog) {
        ++stage->ticks;
        if (stage->ticks == 2 && !stage->acted) {
            stage->acted = true;
            stage->ownerEnabledDuringDialog = WinIsWindowEnabled(stage->frame);
            if (stage->action) stage->action(stage->dialog);
        }
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY StagedDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        stage->dialog = hwnd;
        if (stage->dismissInInit) WinDismissDlg(hwnd, stage->dismissInInit);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class ModalDialog : public DialogSession {
protected:
    Stage st;
    HWND client = NULLHANDLE;

    void SetUp() override
    {
        DialogSession::SetUp();
        stage = &st;
        ASSERT_TRUE(WinRegisterClass(hab, "ModalOwner", OwnerProc, 0, 0));
        ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        st.frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "ModalOwner", "Owner", 0, NULLHANDLE, 1, &client);
        ASSERT_TRUE(st.frame && client);
        WinSetWindowPos(st.frame, HWND_TOP, 50, 50, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        ASSERT_TRUE(WinStartTimer(hab, client, ID_TICK, 20));
    }

    void TearDown() override
    {
        WinStopTimer(hab, client, ID_TICK);
        if (st.frame) WinDestroyWindow(st.frame);
        DialogSession::TearDown();
    }

    ULONG run(ULONG idDlg, Action action)
    {
        st.action = std::move(action);
        return WinDlgBox(HWND_DESKTOP, client, StagedDlgProc, TEST_MODULE, idDlg, nullptr);
    }
};

QWidget* itemWidget(HWND dlg, ULONG id)
{
    return pmwin::widgetOf(WinWindowFromID(dlg, id));
}

struct Ending {
    const char* name;
    ULONG idDlg;
    Action action;
    ULONG expected;
};

TEST_F(ModalDialog, EndsWithTheResultOfWhatEndedIt)
{
    const Ending endings[] = {
        {"OK button clicked", IDD_SAMPLE,
         [](HWND d) { QTest::mouseClick(itemWidget(d, DID_OK), Qt::LeftButton); }, DID_OK},
        {"another push button clicked", IDD_SAMPLE,
         [](HWND d) { QTest::mouseClick(itemWidget(d, IDC_OTHER), Qt::LeftButton); }, IDC_OTHER},
        {"Cancel button clicked", IDD_SAMPLE,
         [](HWND d) { QTest::mouseClick(itemWidget(d, DID_CANCEL), Qt::LeftButton); }, DID_CANCEL},
        {"Esc in a check box", IDD_SAMPLE,
         [](HWND d) { QTest::keyClick(itemWidget(d, IDC_AUTOCHECK), Qt::Key_Escape); }, DID_CANCEL},
        {"Enter in a check box presses the default button", IDD_SAMPLE,
         [](HWND d) { QTest::keyClick(itemWidget(d, IDC_AUTOCHECK), Qt::Key_Return); }, DID_OK},
        {"keypad Enter on the dialog presses the default button", IDD_SAMPLE,
         [](HWND d) { QTest::keyClick(pmwin::widgetOf(d), Qt::Key_Enter, Qt::KeypadModifier); }, DID_OK},
        {"Enter without a default button is OK", IDD_PLAIN,
         [](HWND d) { QTest::keyClick(pmwin::widgetOf(d), Qt::Key_Return); }, DID_OK},
        {"the window's close button", IDD_SAMPLE, [](HWND d) { pmwin::widgetOf(d)->close(); }, DID_CANCEL},
        {"WM_CLOSE posted", IDD_SAMPLE, [](HWND d) { WinPostMsg(d, WM_CLOSE, MPVOID, MPVOID); }, DID_CANCEL},
        {"a command posted to the dialog", IDD_SAMPLE,
         [](HWND d) { WinPostMsg(d, WM_COMMAND, MPFROMSHORT(77), MPFROM2SHORT(CMDSRC_OTHER, FALSE)); }, 77},
        {"WinDismissDlg from the timer", IDD_SAMPLE, [](HWND d) { WinDismissDlg(d, 88); }, 88},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        st.ticks = 0;
        st.acted = false;
        st.dialog = NULLHANDLE;
        st.ownerEnabledDuringDialog = TRUE;
        EXPECT_EQ(run(ending.idDlg, ending.action), ending.expected);
        EXPECT_TRUE(st.acted) << "the owner's timer ticked inside the dialog";
        EXPECT_FALSE(st.ownerEnabledDuringDialog) << "the owner's frame is disabled while the dialog runs";
        EXPECT_TRUE(WinIsWindowEnabled(st.frame));
        EXPECT_FALSE(WinIsWindow(hab, st.dialog)) << "WinDlgBox destroys the dialog";
    }
}

TEST_F(ModalDialog, EnterPressesTheFocusedPushButton)
{
    const ULONG result = run(IDD_SAMPLE, [](HWND d) {
        const HWND other = WinWindowFromID(d, IDC_OTHER);
        WinSetFocus(HWND_DESKTOP, other);
        QApplication::setActiveWindow(pmwin::widgetOf(d));
        QTest::keyClick(pmwin::widgetOf(other), Qt::Key_Return);
    });
    EXPECT_EQ(result, IDC_OTHER);
}

TEST_F(ModalDialog, DismissedDuringInitDlgNeverWaits)
{
    st.dismissInInit = 5;
    EXPECT_EQ(run(IDD_SAMPLE, nullptr), 5u);
    EXPECT_FALSE(st.acted);
}

TEST_F(ModalDialog, QuitEndsTheDialogAndReachesTheOuterLoop)
{
    EXPECT_EQ(run(IDD_SAMPLE, [](HWND) { WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID); }), ULONG(DID_CANCEL));
    QMSG qmsg{};
    bool quitWaiting = false;
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE))
        if (qmsg.msg == WM_QUIT) quitWaiting = true;
    EXPECT_TRUE(quitWaiting);
}

TEST_F(ModalDialog, ALoadedDialogCanBeProcessedAgain)
{
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, client, StagedDlgProc, TEST_MODULE, IDD_SAMPLE, nullptr);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(pmwin::widgetOf(dlg)->windowHandle());
    EXPECT_EQ(pmwin::widgetOf(dlg)->windowHandle()->transientParent(), pmwin::widgetOf(st.frame)->windowHandle())
        << "the desktop keeps the dialog above its owner";
    st.action = [](HWND d) { WinDismissDlg(d, 11); };
    EXPECT_EQ(WinProcessDlg(dlg), 11u);
    EXPECT_FALSE(pmwin::widgetOf(dlg)->isVisible()) << "dismissed means hidden, not destroyed";
    st.ticks = 0;
    st.acted = false;
    st.action = [](HWND d) { WinDismissDlg(d, 12); };
    EXPECT_EQ(WinProcessDlg(dlg), 12u);
    WinDestroyWindow(dlg);
    EXPECT_EQ(WinProcessDlg(dlg), ULONG(DID_ERROR));
}

TEST_F(ModalDialog, NestedLoopEndsWhenDoneAndHandsQuitOn)
{
    stage->dialog = client;  // lets the owner's timer count
    EXPECT_TRUE(pmwin::runNestedLoop(hab, [this] { return st.ticks >= 3; }));
    EXPECT_EQ(st.ticks, 3);

    WinPostMsg(client, WM_QUIT, MPVOID, MPVOID);
    EXPECT_FALSE(pmwin::runNestedLoop(hab, [] { return false; }));
    QMSG qmsg{};
    EXPECT_FALSE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) << "WM_QUIT is posted again for the outer loop";
    EXPECT_EQ(qmsg.msg, ULONG(WM_QUIT));
}

}  // namespace
