// The modal dialog hook: a test stands in for the user of a modal notebook,
// finds controls on its pages, sets them and ends it with a button or a key.
#include "NotebookFixture.h"

namespace {

using namespace booktest;

class DialogHook : public Notebook {
protected:
    void TearDown() override
    {
        WinSetModalDialogHook(nullptr, nullptr);
        Notebook::TearDown();
    }
};

// What a test's hook does inside the modal notebook.
enum class Act { OkButton, CancelButton, EnterInPage, EnterOnCancel, EscapeInPage, CloseFrame };
struct Drive {
    Act act;
    ULONG focusIdAtStart = 0;
    HWND dialog = NULLHANDLE;
};

void DriveBook(HWND hwndDlg, PVOID pUser)
{
    auto* d = static_cast<Drive*>(pUser);
    d->dialog = hwndDlg;
    d->focusIdAtStart = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
    const HWND check = WinFindDlgItem(hwndDlg, IDC_FIRSTCHECK);
    WinSendMsg(check, BM_SETCHECK, MPFROMSHORT(1), 0);
    const HWND book = WinWindowFromID(hwndDlg, IDC_BOOK);
    switch (d->act) {
    case Act::OkButton: WinSendMsg(WinWindowFromID(book, DID_OK), BM_CLICK, MPFROMSHORT(TRUE), 0); break;
    case Act::CancelButton: WinSendMsg(WinWindowFromID(book, DID_CANCEL), BM_CLICK, MPFROMSHORT(TRUE), 0); break;
    case Act::EnterInPage: WinSimulateKey(check, 0, VK_NEWLINE, '\r'); break;
    case Act::EnterOnCancel:
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(book, DID_CANCEL));
        WinSimulateKey(NULLHANDLE, 0, VK_NEWLINE, '\r');
        break;
    case Act::EscapeInPage: WinSimulateKey(check, 0, VK_ESC, 0x1B); break;
    case Act::CloseFrame: WinPostMsg(hwndDlg, WM_CLOSE, 0, 0); break;
    }
}

TEST_F(DialogHook, TheDialogHookEndsTheNotebookAsTheUserWould)
{
    struct Row {
        const char* name;
        Act act;
        ULONG result;
    } rows[] = {
        {"the OK button", Act::OkButton, DID_OK},
        {"the Cancel button", Act::CancelButton, DID_CANCEL},
        {"Enter in the page", Act::EnterInPage, DID_OK},
        {"Enter on the focused Cancel button", Act::EnterOnCancel, DID_CANCEL},
        {"Escape in the page", Act::EscapeInPage, DID_CANCEL},
        {"the close button", Act::CloseFrame, DID_CANCEL},
    };
    for (const Row& r : rows) {
        state = Book{};
        Drive d{r.act};
        WinSetModalDialogHook(DriveBook, &d);
        const ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, BookDlgProc, BOOK_MODULE, IDD_BOOK, nullptr);
        EXPECT_EQ(result, r.result) << r.name;
        EXPECT_EQ(state.firstCheckAtOk, r.result == DID_OK) << r.name << ": OK read what the hook set";
        EXPECT_FALSE(WinIsWindow(hab, d.dialog)) << r.name << ": WinDlgBox destroyed the dialog";
    }
}

TEST_F(DialogHook, TheFocusStartsInTheShownPage)
{
    Drive d{Act::CancelButton};
    WinSetModalDialogHook(DriveBook, &d);
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, BookDlgProc, BOOK_MODULE, IDD_BOOK, nullptr);
    EXPECT_EQ(d.focusIdAtStart, IDC_FIRSTCHECK);
}

TEST_F(DialogHook, FindingAControlLooksIntoEveryPage)
{
    Open();
    struct Row {
        const char* name;
        ULONG id;
        HWND parent;
    } rows[] = {
        {"the notebook itself", IDC_BOOK, dlg},
        {"a common button", DID_CANCEL, nb},
        {"a control on the top page", IDC_FIRSTCHECK, PageWindow(state.firstPage)},
        {"a control on a hidden page", IDC_SECONDCHECK, PageWindow(state.secondPage)},
    };
    for (const Row& r : rows) {
        const HWND found = WinFindDlgItem(dlg, r.id);
        ASSERT_TRUE(found) << r.name;
        EXPECT_EQ(WinQueryWindow(found, QW_PARENT), r.parent) << r.name;
    }
    EXPECT_EQ(WinFindDlgItem(dlg, 4242), NULLHANDLE) << "no such id";
}


// Keys typed from the hook take the layer's shortcuts as the keyboard's do.
void TurnWithKeys(HWND hwndDlg, PVOID pUser)
{
    auto* tops = static_cast<std::vector<ULONG>*>(pUser);
    const HWND nb = WinWindowFromID(hwndDlg, IDC_BOOK);
    auto top = [nb] { return ULONG(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_TOP, 0)))); };
    tops->push_back(top());
    WinSimulateKey(WinFindDlgItem(hwndDlg, IDC_FIRSTCHECK), KC_CTRL, VK_PAGEDOWN, 0);
    tops->push_back(top());
    WinSimulateKey(NULLHANDLE, KC_CTRL, VK_PAGEUP, 0);
    tops->push_back(top());
    WinSimulateKey(NULLHANDLE, 0, VK_ESC, 0x1B);
}

TEST_F(DialogHook, TypedKeysTurnPagesAndEndTheDialog)
{
    std::vector<ULONG> tops;
    WinSetModalDialogHook(TurnWithKeys, &tops);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, BookDlgProc, BOOK_MODULE, IDD_BOOK, nullptr), ULONG(DID_CANCEL));
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(tops[0], state.firstPage);
    EXPECT_EQ(tops[1], state.secondPage) << "Ctrl+PageDown";
    EXPECT_EQ(tops[2], state.firstPage) << "Ctrl+PageUp, typed where the focus is";
}

}  // namespace
