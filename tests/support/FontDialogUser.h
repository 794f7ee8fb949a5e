// What a test does in a font dialog as its user: pick an item of the face,
// style or size list, press a button, and read what the sample shows.
#pragma once

#include <string>

#include "platform/win/pmwin.h"

// Selects the item with exactly this text, as a click in the list would;
// FALSE when the list has none.
inline bool ChooseItem(HWND hwndDlg, ULONG id, const std::string& text)
{
    const HWND list = WinWindowFromID(hwndDlg, id);
    const SHORT i = SHORT(SHORT1FROMMR(
        WinSendMsg(list, LM_SEARCHSTRING, MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP(text.c_str()))));
    if (i < 0) return false;
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
    return true;
}

inline void PressButton(HWND hwndDlg, ULONG id)
{
    WinSendMsg(WinWindowFromID(hwndDlg, id), BM_CLICK, MPFROMSHORT(TRUE), 0);
}

// The sample's own PP_FONTNAMESIZE.
inline std::string SampleFont(HWND hwndDlg)
{
    CHAR sz[128] = "";
    ULONG idFound = 0;
    WinQueryPresParam(WinWindowFromID(hwndDlg, DID_SAMPLE), PP_FONTNAMESIZE, 0, &idFound, sizeof sz, sz,
                      QPF_NOINHERIT);
    return sz;
}
