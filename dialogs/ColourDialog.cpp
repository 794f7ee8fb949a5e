#include "dialogs/ColourDialog.h"

#include <cstring>
#include <new>

#include "resources/Resources.h"

namespace {

// A colour as three bytes: blue, green, red, the parameter block's order.
enum ColourByte { BLUE, GREEN, RED };

struct ColourDialogState {
    USHORT ready;  // 0 while the dialog sets the spin buttons itself
    HWND hwndWheel;
    HWND hwndRed, hwndGreen, hwndBlue;
    UCHAR* colour;  // the blue, green, red bytes of the parameter block
    UCHAR startColour[3];
    ULONG* cancelledFlag;
};

// The title ChooseColour gives the dialog it runs; one at a time, as it is modal.
PCSZ pendingTitle = nullptr;

ColourDialogState* StateOf(HWND hwnd)
{
    return static_cast<ColourDialogState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

LONG RgbOf(const UCHAR* colour)
{
    return LONG(colour[RED]) * 65536 + LONG(colour[GREEN]) * 256 + colour[BLUE];
}

void StoreRgb(LONG rgb, UCHAR* colour)
{
    colour[BLUE] = UCHAR(rgb & 0xFF);
    colour[GREEN] = UCHAR((rgb >> 8) & 0xFF);
    colour[RED] = UCHAR((rgb >> 16) & 0xFF);
}

void SetSpinValue(HWND hwndSpin, UCHAR value)
{
    WinSendMsg(hwndSpin, SPBM_SETCURRENTVALUE, MPFROMLONG(value), MPVOID);
}

// The top-level window that holds hwnd: a page's notebook.
HWND FrameOf(HWND hwnd)
{
    for (HWND parent; (parent = WinQueryWindow(hwnd, QW_PARENT)) != NULLHANDLE && parent != HWND_DESKTOP;)
        hwnd = parent;
    return hwnd;
}

// Over the middle of the window whose colour it sets, not where the template
// puts it (the screen's corner); before it is shown.
void CentreOverOwner(HWND hwnd)
{
    const HWND hwndOwner = WinQueryWindow(hwnd, QW_OWNER);
    SWP swp, swpOwner;
    if (!hwndOwner || hwndOwner == HWND_DESKTOP || !WinQueryWindowPos(hwnd, &swp) ||
        !WinQueryWindowPos(FrameOf(hwndOwner), &swpOwner))
        return;
    WinSetWindowPos(hwnd, HWND_TOP, swpOwner.x + (swpOwner.cx - swp.cx) / 2, swpOwner.y + (swpOwner.cy - swp.cy) / 2, 0,
                    0, SWP_MOVE);
}

void SetSwatch(HWND hwnd, ULONG id, LONG rgb)
{
    WinSetPresParam(WinWindowFromID(hwnd, id), PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
}

// The colour chosen so far stands beside the opening one, whichever way
// it was chosen.
void ShowNewColour(HWND hwnd, const ColourDialogState& state)
{
    SetSwatch(hwnd, IDC_NEWCOLOUR, RgbOf(state.colour));
}

// Shows the colour in the dialog and in the wheel.
void ShowColour(HWND hwnd, const ColourDialogState& state, LONG rgb)
{
    WinSendMsg(hwnd, WM_COLORWHEELCHANGED, MPFROMLONG(rgb), MPVOID);
    WinSendMsg(state.hwndWheel, WM_COLORWHEELSETVAL, MPFROMLONG(rgb), MPVOID);
}

MRESULT OnInitDlg(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    auto* data = static_cast<ColourDialogData*>(PVOIDFROMMP(mp2));
    auto* state = data ? new (std::nothrow) ColourDialogState{} : nullptr;
    if (!state) {
        if (data) data->cancelled = 1;
        WinDismissDlg(hwnd, DID_CANCEL);
        return MRFROMLONG(FALSE);
    }
    WinSetWindowPtr(hwnd, QWL_USER, state);
    state->colour = &data->blue;
    std::memcpy(state->startColour, state->colour, sizeof state->startColour);
    state->hwndWheel = WinWindowFromID(hwnd, IDC_COLOURWHEEL);
    state->hwndRed = WinWindowFromID(hwnd, IDC_RED);
    state->hwndGreen = WinWindowFromID(hwnd, IDC_GREEN);
    state->hwndBlue = WinWindowFromID(hwnd, IDC_BLUE);
    state->ready = 0;
    state->cancelledFlag = &data->cancelled;
    for (HWND hwndSpin : {state->hwndRed, state->hwndGreen, state->hwndBlue})
        WinSendMsg(hwndSpin, SPBM_SETLIMITS, MPFROMLONG(255), MPFROMLONG(0));
    SetSwatch(hwnd, IDC_OLDCOLOUR, RgbOf(state->startColour));
    ShowColour(hwnd, *state, RgbOf(state->startColour));
    if (pendingTitle) WinSetWindowText(hwnd, pendingTitle);
    CentreOverOwner(hwnd);
    return WinDefDlgProc(hwnd, WM_INITDLG, mp1, mp2);
}

// The wheel chose a colour, or the dialog shows one.
MRESULT OnColourChanged(HWND hwnd, MPARAM mp1)
{
    ColourDialogState* state = StateOf(hwnd);
    if (!state) return 0;
    StoreRgb(LONGFROMMP(mp1), state->colour);
    state->ready = 0;
    SetSpinValue(state->hwndRed, state->colour[RED]);
    SetSpinValue(state->hwndGreen, state->colour[GREEN]);
    SetSpinValue(state->hwndBlue, state->colour[BLUE]);
    state->ready = 1;
    ShowNewColour(hwnd, *state);
    return 0;
}

UCHAR* ChannelOf(ColourDialogState& state, USHORT id)
{
    switch (id) {
    case IDC_RED: return &state.colour[RED];
    case IDC_GREEN: return &state.colour[GREEN];
    case IDC_BLUE: return &state.colour[BLUE];
    default: return nullptr;
    }
}

// Only a value within the spin button's limits reaches the colour; any other
// text gives way to the channel's value again, so that the field never shows
// a value the colour does not have. A field emptied while the user types in
// it is left alone until the focus leaves it, so a value can be retyped.
void ReadSpinButton(HWND hwnd, ColourDialogState& state, HWND hwndSpin, UCHAR* channel, USHORT usNotify)
{
    LONG value = 0;
    const BOOL valid =
        LONGFROMMR(WinSendMsg(hwndSpin, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE)));
    if (!valid) {
        if (usNotify == SPBN_CHANGE && WinQueryWindowTextLength(hwndSpin) == 0) return;
        state.ready = 0;
        SetSpinValue(hwndSpin, *channel);
        state.ready = 1;
        return;
    }
    *channel = UCHAR(value);
    WinSendMsg(state.hwndWheel, WM_COLORWHEELSETVAL, MPFROMLONG(RgbOf(state.colour)), MPVOID);
    ShowNewColour(hwnd, state);
}

MRESULT OnControl(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
    ColourDialogState* state = StateOf(hwnd);
    UCHAR* channel = state ? ChannelOf(*state, id) : nullptr;
    if (channel && state->ready == 1 && (code == SPBN_CHANGE || code == SPBN_KILLFOCUS))
        ReadSpinButton(hwnd, *state, HWNDFROMMP(mp2), channel, code);
    return WinDefDlgProc(hwnd, WM_CONTROL, mp1, mp2);
}

MRESULT OnCommand(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    ColourDialogState* state = StateOf(hwnd);
    const USHORT id = SHORT1FROMMP(mp1);
    if (state && id == IDC_COLOURRESET) {
        ShowColour(hwnd, *state, RgbOf(state->startColour));
        return 0;
    }
    // Cancel puts the opening colour back, so the caller need only look at
    // the flag.
    if (state && id == DID_CANCEL) {
        ShowColour(hwnd, *state, RgbOf(state->startColour));
        *state->cancelledFlag = 1;
    }
    return WinDefDlgProc(hwnd, WM_COMMAND, mp1, mp2);
}

MRESULT OnDestroy(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    delete StateOf(hwnd);
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    return WinDefDlgProc(hwnd, WM_DESTROY, mp1, mp2);
}

// The well's own colour or its colour index as RGB.
BOOL QueryWellColour(HWND hwndWell, LONG* plRgb)
{
    ULONG idFound = 0;
    return WinQueryPresParam(hwndWell, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &idFound, sizeof *plRgb, plRgb,
                             QPF_ID2COLORINDEX) == sizeof *plRgb;
}

}  // namespace

void ChooseColour(HWND hwndOwner, HWND hwndWell, PCSZ pszTitle)
{
    LONG lRgb = 0;
    if (!QueryWellColour(hwndWell, &lRgb)) return;
    ColourDialogData data{};
    data.size = sizeof data;
    StoreRgb(lRgb, &data.blue);
    data.cancelled = 0;
    // A dialog that could not open chose nothing: the well keeps its colour
    // as it holds it, an index included.
    pendingTitle = pszTitle;
    const ULONG result = WinDlgBox(HWND_DESKTOP, hwndOwner, ColourDialogProc, NULLHANDLE, IDD_COLOURDIALOG, &data);
    pendingTitle = nullptr;
    if (result == DID_ERROR) return;
    if (data.cancelled) return;
    LONG lChosen = RgbOf(&data.blue);
    WinSetPresParam(hwndWell, PP_BACKGROUNDCOLOR, sizeof lChosen, &lChosen);
}

MRESULT EXPENTRY ColourDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:            return OnInitDlg(hwnd, mp1, mp2);
    case WM_COLORWHEELCHANGED:  return OnColourChanged(hwnd, mp1);
    case WM_CONTROL:            return OnControl(hwnd, mp1, mp2);
    case WM_COMMAND:            return OnCommand(hwnd, mp1, mp2);
    case WM_DESTROY:            return OnDestroy(hwnd, mp1, mp2);
    default:                    return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
