// What the list box and combo box tests share: a dialog of their own module
// whose owner records every WM_CONTROL with the selection and the window
// text it would find at that moment, the list messages as calls, and the
// selection actions their tables are made of.
#pragma once

#include <string>
#include <vector>

#include "DialogFixture.h"

namespace listtest {

using namespace dlgtest;

// A signed 16-bit result, read as a PM program reads it.
inline LONG shortResult(MRESULT mr) { return SHORT(SHORT1FROMMR(mr)); }

struct Notice {
    USHORT id;
    USHORT code;
    LONG selection;    // LM_QUERYSELECTION while the owner was being told
    std::string text;  // WinQueryWindowText then
};
inline std::vector<Notice>* notices = nullptr;
inline std::vector<USHORT>* commands = nullptr;
inline std::vector<MPARAM>* keys = nullptr;  // mp2 of each WM_CHAR that reached the dialog

inline MRESULT EXPENTRY ListOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL: {
        const HWND control = HWNDFROMMP(mp2);
        CHAR text[64] = "";
        WinQueryWindowText(control, sizeof text, text);
        const MRESULT selection = WinSendMsg(control, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID);
        notices->push_back({SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), shortResult(selection), text});
        return 0;
    }
    case WM_COMMAND:
        commands->push_back(SHORT1FROMMP(mp1));
        return 0;
    case WM_CHAR:
        if (!(SHORT1FROMMP(mp1) & KC_KEYUP)) keys->push_back(mp2);
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

class ListDialog : public DialogSession {
protected:
    ListDialog(HMODULE hmod, const RESMODULE& resources, ULONG idDlg)
        : hmod_(hmod), resources_(resources), idDlg_(idDlg)
    {
    }

    std::vector<Notice> seen;
    std::vector<USHORT> pressed;
    std::vector<MPARAM> typed;
    HWND dlg = NULLHANDLE;

    void SetUp() override
    {
        DialogSession::SetUp();
        notices = &seen;
        commands = &pressed;
        keys = &typed;
        WinBindModuleResources(hmod_, &resources_);
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ListOwnerProc, hmod_, idDlg_, nullptr);
        ASSERT_TRUE(dlg);
    }

    void TearDown() override
    {
        if (dlg) WinDestroyWindow(dlg);
        WinBindModuleResources(hmod_, nullptr);
        notices = nullptr;
        commands = nullptr;
        keys = nullptr;
        DialogSession::TearDown();
    }

    static LONG insert(HWND hwnd, LONG where, PCSZ text)
    {
        return shortResult(WinSendMsg(hwnd, LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text)));
    }

    static void fill(HWND hwnd, const std::vector<const char*>& texts, LONG where = LIT_END)
    {
        for (const char* text : texts) insert(hwnd, where, text);
    }

    static LONG count(HWND hwnd) { return shortResult(WinSendMsg(hwnd, LM_QUERYITEMCOUNT, MPVOID, MPVOID)); }

    static std::string itemText(HWND hwnd, LONG index)
    {
        CHAR buffer[256] = "";
        WinSendMsg(hwnd, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buffer), MPFROMP(buffer));
        return buffer;
    }

    static BOOL select(HWND hwnd, LONG index, BOOL on = TRUE)
    {
        return LONGFROMMR(WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(on)));
    }

    static LONG selection(HWND hwnd)
    {
        return shortResult(WinSendMsg(hwnd, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
    }

    static std::string windowText(HWND hwnd)
    {
        CHAR text[64] = "";
        WinQueryWindowText(hwnd, sizeof text, text);
        return text;
    }

    std::vector<Notice> noticesOf(USHORT code) const
    {
        std::vector<Notice> found;
        for (const Notice& n : seen)
            if (n.code == code) found.push_back(n);
        return found;
    }

private:
    HMODULE hmod_;
    const RESMODULE& resources_;
    ULONG idDlg_;
};

// What the program does to a list's selection and rows.
enum class Op { Select, Deselect, DeselectAll, InsertAtTop, Delete, DeleteAll };
struct Action {
    Op op;
    LONG index;
};

inline void perform(HWND hwnd, const Action& a)
{
    switch (a.op) {
    case Op::Select: WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(a.index), MPFROMSHORT(TRUE)); break;
    case Op::Deselect: WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(a.index), MPFROMSHORT(FALSE)); break;
    case Op::DeselectAll: WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE)); break;
    case Op::InsertAtTop: WinSendMsg(hwnd, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("Abuja")); break;
    case Op::Delete: WinSendMsg(hwnd, LM_DELETEITEM, MPFROMSHORT(a.index), MPVOID); break;
    case Op::DeleteAll: WinSendMsg(hwnd, LM_DELETEALL, MPVOID, MPVOID); break;
    }
}

}  // namespace listtest
