// A notebook dialog as the program builds them: a frame whose only control
// is the notebook, two pages loaded from templates, the common buttons OK,
// Cancel and Help; procedures that note what reaches them.
#pragma once

#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

#include "DialogFixture.h"

namespace booktest {

using namespace dlgtest;

constexpr HMODULE BOOK_MODULE = 0x52;
constexpr ULONG IDD_BOOK = 100;   // a frame holding only the notebook
constexpr ULONG IDC_BOOK = 101;
constexpr ULONG IDD_FIRST = 200;  // first page: a check box, a static, a check box
constexpr ULONG IDC_FIRSTCHECK = 201;
constexpr ULONG IDC_FIRSTOTHER = 202;  // a second tab stop, after a static
constexpr ULONG IDD_SECOND = 300;  // second page: another check box
constexpr ULONG IDC_SECONDCHECK = 301;
constexpr ULONG IDC_HELP = 3;

inline const RESDLGITEM bookItems[] = {
    {WC_NOTEBOOK, "", IDC_BOOK, 0, 0, 300, 204,
     BKS_MAJORTABTOP | BKS_POLYGONTABS | BKS_TABBEDDIALOG | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
};
inline const RESDLGITEM firstItems[] = {
    {WC_BUTTON, "Show title bar", IDC_FIRSTCHECK, 8, 137, 168, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
     nullptr},
    {WC_STATIC, "Label", 65535, 8, 116, 107, 8, SS_TEXT | WS_VISIBLE, nullptr},
    {WC_BUTTON, "Other", IDC_FIRSTOTHER, 8, 100, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, nullptr},
};
inline const RESDLGITEM secondItems[] = {
    {WC_BUTTON, "Use coordinates", IDC_SECONDCHECK, 8, 100, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
     nullptr},
};
inline const RESDIALOG bookDialogs[] = {
    {IDD_BOOK, "Horaveld - Settings", 1, 1, 300, 205, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, bookItems, 1},
    {IDD_FIRST, "", 0, 0, 245, 161, 0, 0, nullptr, 850, firstItems, 3},
    {IDD_SECOND, "", 0, 0, 278, 153, 0, 0, nullptr, 850, secondItems, 1},
};
inline const RESMODULE bookModule = {nullptr, 0, nullptr, 0, nullptr, 0, bookDialogs, 3, nullptr, 0, nullptr, 0};

struct Seen {
    HWND hwnd;
    ULONG msg;
    ULONG id;
};

// What the windows of a test notebook dialog were told.
struct Book {
    std::vector<Seen> seen;
    ULONG firstPage = 0, secondPage = 0;
    BOOL firstCheckAtOk = FALSE;
    std::vector<PAGESELECTNOTIFY> turns;
    bool withPages = true;
};
inline Book* book = nullptr;

// As the program's pages do: Enter and Escape inside the page act as the
// notebook's OK and Cancel, and the page itself is never dismissed.
inline MRESULT EXPENTRY PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_COMMAND || msg == WM_HELP) {
        book->seen.push_back({hwnd, msg, SHORT1FROMMP(mp1)});
        if (msg == WM_HELP) return 0;
        const USHORT cmd = SHORT1FROMMP(mp1);
        if (cmd == DID_OK || cmd == DID_CANCEL) WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), msg, mp1, mp2);
        return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

inline ULONG addPage(HWND hwndBook, ULONG idDlg, USHORT order, PCSZ tab)
{
    const HWND page = WinLoadDlg(hwndBook, hwndBook, PageProc, BOOK_MODULE, idDlg, nullptr);
    const ULONG id = LONGFROMMR(WinSendMsg(hwndBook, BKM_INSERTPAGE, MPVOID,
                                           MPFROM2SHORT(BKA_STATUSTEXTON | BKA_MAJOR | BKA_AUTOPAGESIZE, order)));
    if (!id || !WinSendMsg(hwndBook, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab)) ||
        !WinSendMsg(hwndBook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(page)))
        return 0;
    return id;
}

inline void setUpBook(HWND hwndDlg)
{
    const HWND hwndBook = WinWindowFromID(hwndDlg, IDC_BOOK);
    NOTEBOOKBUTTON buttons[] = {
        {"OK", DID_OK, 0, BS_AUTOSIZE | BS_DEFAULT},
        {"Cancel", DID_CANCEL, 0, BS_AUTOSIZE},
        {"~Help", IDC_HELP, 0, BS_AUTOSIZE | BS_HELP},
    };
    WinSendMsg(hwndBook, BKM_SETNOTEBOOKBUTTONS, MPFROMLONG(3), MPFROMP(buttons));
    WinSendMsg(hwndBook, BKM_SETDIMENSIONS, MPFROM2SHORT(75, 22), MPFROMSHORT(BKA_MAJORTAB));
    if (!book->withPages) return;
    book->firstPage = addPage(hwndBook, IDD_FIRST, BKA_NEXT, "~Common");
    book->secondPage = addPage(hwndBook, IDD_SECOND, BKA_LAST, "C~lock Setup");
}

// As the program's notebook frames do: OK reads the page, then default
// processing ends the dialog with the command.
inline MRESULT EXPENTRY BookDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        setUpBook(hwnd);
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
    case WM_HELP:
        book->seen.push_back({hwnd, msg, SHORT1FROMMP(mp1)});
        if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
            const HWND hwndBook = WinWindowFromID(hwnd, IDC_BOOK);
            const HWND page = HWND(LONGFROMMR(WinSendMsg(hwndBook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(book->firstPage), 0)));
            book->firstCheckAtOk = LONGFROMMR(WinSendDlgItemMsg(page, IDC_FIRSTCHECK, BM_QUERYCHECK, 0, 0));
        }
        if (msg == WM_HELP) return 0;
        break;
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == BKN_PAGESELECTED)
            book->turns.push_back(*static_cast<PAGESELECTNOTIFY*>(PVOIDFROMMP(mp2)));
        return 0;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class Notebook : public DialogSession {
protected:
    Book state;
    HWND dlg = NULLHANDLE;
    HWND nb = NULLHANDLE;

    void SetUp() override
    {
        DialogSession::SetUp();
        book = &state;
        WinBindModuleResources(BOOK_MODULE, &bookModule);
    }

    void TearDown() override
    {
        if (dlg) WinDestroyWindow(dlg);
        WinBindModuleResources(BOOK_MODULE, nullptr);
        book = nullptr;
        DialogSession::TearDown();
    }

    void Open()
    {
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, BookDlgProc, BOOK_MODULE, IDD_BOOK, nullptr);
        ASSERT_TRUE(dlg);
        nb = WinWindowFromID(dlg, IDC_BOOK);
        ASSERT_TRUE(nb);
        pumpUntil([] { return false; }, 3);
    }

    // A notebook without pages inside an invisible frame, for the page
    // bookkeeping alone.
    void OpenEmpty()
    {
        state.withPages = false;
        Open();
    }

    ULONG Insert(ULONG ref, USHORT order)
    {
        return LONGFROMMR(WinSendMsg(nb, BKM_INSERTPAGE, MPFROMLONG(ref), MPFROM2SHORT(BKA_MAJOR, order)));
    }

    std::vector<ULONG> Order()
    {
        std::vector<ULONG> ids;
        ULONG id = LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_FIRST, 0)));
        while (id && id != ULONG(BOOKERR_INVALID_PARAMETERS) && ids.size() < 16) {
            ids.push_back(id);
            id = LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, 0)));
        }
        return ids;
    }

    HWND PageWindow(ULONG id) { return HWND(LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), 0))); }
    ULONG TopPage() { return LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, MPVOID, MPFROM2SHORT(BKA_TOP, 0))); }
    QTabBar* Tabs() { return pmwin::widgetOf(nb)->findChild<QTabBar*>(); }

    void Activate()
    {
        QWidget* w = pmwin::widgetOf(dlg);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

}  // namespace booktest
