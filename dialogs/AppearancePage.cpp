#include "dialogs/AppearancePage.h"

#include <cstdio>
#include <cstring>

#include "app/MessageHelpers.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/FontDialog.h"
#include "dialogs/NotebookFrame.h"
#include "panel/PaintHelpers.h"
#include "resources/Resources.h"

namespace {

constexpr ULONG kFontNameSizeMax = 36;  // bytes of the sample's PP_FONTNAMESIZE that are read

// One colour of the look: its well, the button that opens the colour dialog
// for it, the system colour the well shows while the clock has none, and the
// colour dialog's title for it.
struct Well {
    ULONG idWell;
    ULONG idButton;
    LONG clrUnset;
    ULONG WTDLOOK::*pclr;
    ULONG idTitle;
    PCSZ pszTitle;
};
constexpr Well kWells[] = {
    {IDC_BACKGROUNDWELL, IDC_CHOOSEBACKGROUND, SYSCLR_WINDOW, &WTDLOOK::clrBackground, IDS_COLOUR_BACKGROUND,
     "Background colour"},
    {IDC_FOREGROUNDWELL, IDC_CHOOSEFOREGROUND, SYSCLR_WINDOWTEXT, &WTDLOOK::clrForeground, IDS_COLOUR_FOREGROUND,
     "Foreground colour"},
    {IDC_BORDERWELL, IDC_CHOOSEBORDER, SYSCLR_WINDOWTEXT, &WTDLOOK::clrBorder, IDS_COLOUR_BORDER, "Border colour"},
    {IDC_SEPARATORWELL, IDC_CHOOSESEPARATOR, SYSCLR_WINDOWTEXT, &WTDLOOK::clrSeparator, IDS_COLOUR_SEPARATOR,
     "Separator line colour"},
};

// One clock notebook at a time: the copy its page shows.
ClockPropsCopy* pageCopy = nullptr;

// The static class's own procedure, under the wells and the sample.
PFNWP pfnStaticProc = nullptr;

// While the page sets the sample's colours itself, what the sample hears of
// them is no drop.
BOOL fShowingSample = FALSE;

// The id of the line under the sample's text, which the page adds.
constexpr ULONG kSeparatorLineId = 65534;

ULONG WellColour(HWND hwndPage, ULONG idWell)
{
    return QueryLookColour(WinWindowFromID(hwndPage, idWell), PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX,
                           QPF_ID2COLORINDEX);
}

void SetColour(HWND hwnd, ULONG id, ULONG clr)
{
    if (hwnd && clr != WTD_NOCOLOR) WinSetPresParam(hwnd, id, sizeof clr, &clr);
}

constexpr ULONG kStaticTypeMask = 0x1F;  // the SS_* type bits of a static's style

// The visible frame around the sample; the template gives it no id.
HWND SampleFrameOf(HWND hwndPage)
{
    for (HWND hwnd = WinQueryWindow(hwndPage, QW_TOP); hwnd; hwnd = WinQueryWindow(hwnd, QW_NEXT)) {
        const ULONG fl = WinQueryWindowULong(hwnd, QWL_STYLE);
        if (WinQueryWindowUShort(hwnd, QWS_ID) == 65535 && (fl & WS_VISIBLE) && (fl & kStaticTypeMask) == SS_FGNDFRAME)
            return hwnd;
    }
    return NULLHANDLE;
}

// The sample shows the clock as the wells hold it so far: its text in the
// foreground colour on the background, the frame around it in the border
// colour, and a line under the text in the separator colour.
void ShowSampleColours(HWND hwndPage)
{
    fShowingSample = TRUE;
    const HWND hwndSample = WinWindowFromID(hwndPage, IDC_FONTSAMPLE);
    SetColour(hwndSample, PP_BACKGROUNDCOLOR, WellColour(hwndPage, IDC_BACKGROUNDWELL));
    SetColour(hwndSample, PP_FOREGROUNDCOLOR, WellColour(hwndPage, IDC_FOREGROUNDWELL));
    SetColour(SampleFrameOf(hwndPage), PP_FOREGROUNDCOLOR, WellColour(hwndPage, IDC_BORDERWELL));
    SetColour(WinWindowFromID(hwndPage, kSeparatorLineId), PP_FOREGROUNDCOLOR, WellColour(hwndPage, IDC_SEPARATORWELL));
    fShowingSample = FALSE;
}

BOOL IsColourParam(MPARAM mp1)
{
    const ULONG id = LONGFROMMP(mp1);
    return id == PP_BACKGROUNDCOLOR || id == PP_BACKGROUNDCOLORINDEX;
}

// A well's colour, dropped or chosen, shows in the sample at once; a colour
// dropped on the sample is its background, so it goes to that well.
MRESULT EXPENTRY SampleOrWellProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const MRESULT mr = pfnStaticProc(hwnd, msg, mp1, mp2);
    if (msg != WM_PRESPARAMCHANGED || fShowingSample || !IsColourParam(mp1)) return mr;
    const HWND hwndPage = WinQueryWindow(hwnd, QW_PARENT);
    if (WinQueryWindowUShort(hwnd, QWS_ID) == IDC_FONTSAMPLE) {
        ULONG idFound = 0;
        LONG lRgb = 0;
        if (WinQueryPresParam(hwnd, PP_BACKGROUNDCOLOR, 0, &idFound, sizeof lRgb, &lRgb, QPF_NOINHERIT) == sizeof lRgb)
            SetColour(WinWindowFromID(hwndPage, IDC_BACKGROUNDWELL), PP_BACKGROUNDCOLOR, ULONG(lRgb));
    }
    ShowSampleColours(hwndPage);
    return mr;
}

// A line as wide as the sample along its foot, where a clock draws its
// separator under the description.
void AddSeparatorLine(HWND hwndPage)
{
    SWP swp;
    if (!WinQueryWindowPos(WinWindowFromID(hwndPage, IDC_FONTSAMPLE), &swp)) return;
    WinCreateWindow(hwndPage, WC_STATIC, "", SS_FGNDRECT | WS_VISIBLE, swp.x, swp.y, swp.cx, 1, hwndPage, HWND_TOP,
                    kSeparatorLineId, nullptr, nullptr);
}

void FollowColourChanges(HWND hwndPage)
{
    for (ULONG id : {ULONG(IDC_FONTSAMPLE), ULONG(IDC_BACKGROUNDWELL), ULONG(IDC_FOREGROUNDWELL), ULONG(IDC_BORDERWELL),
                     ULONG(IDC_SEPARATORWELL)}) {
        const PFNWP pfn = WinSubclassWindow(WinWindowFromID(hwndPage, id), SampleOrWellProc);
        if (pfn && pfn != SampleOrWellProc) pfnStaticProc = pfn;
    }
}

void ShowWellColour(HWND hwndPage, const Well& well, ULONG clr)
{
    const HWND hwndWell = WinWindowFromID(hwndPage, well.idWell);
    if (clr == WTD_NOCOLOR) {
        LONG clrIndex = well.clrUnset;
        WinSetPresParam(hwndWell, PP_BACKGROUNDCOLORINDEX, sizeof clrIndex, &clrIndex);
    } else {
        WinSetPresParam(hwndWell, PP_BACKGROUNDCOLOR, sizeof clr, &clr);
    }
}

// The dialog face reads best at 9 points, every other face at 10.
void ShowSampleFace(HWND hwndPage, const CHAR* pszFace)
{
    if (!pszFace[0]) return;
    CHAR szFont[4 + WTD_FACENAME_MAX + 1];
    std::snprintf(szFont, sizeof szFont, std::strncmp(pszFace, "WarpSans", 8) == 0 ? "9.%s" : "10.%s", pszFace);
    WinSetPresParam(WinWindowFromID(hwndPage, IDC_FONTSAMPLE), PP_FONTNAMESIZE,
                    static_cast<ULONG>(std::strlen(szFont) + 1), szFont);
}

MRESULT OnInitDlg(HWND hwnd, MPARAM mp2)
{
    pageCopy = static_cast<ClockPropsCopy*>(PVOIDFROMMP(mp2));
    if (!pageCopy) return MRFROMLONG(TRUE);
    for (const Well& well : kWells) ShowWellColour(hwnd, well, pageCopy->look.*well.pclr);
    ShowSampleFace(hwnd, pageCopy->look.szFaceName);
    AddSeparatorLine(hwnd);
    ShowSampleColours(hwnd);
    FollowColourChanges(hwnd);
    return MRFROMLONG(FALSE);
}

// A clock without a face of its own is drawn in the panels' fallback face:
// the font dialog starts from that one, and the sample takes the face
// chosen there at its usual size.
void ChooseFaceForClockWithoutOne(HWND hwndPage)
{
    CHAR szFace[WTD_FACENAME_MAX + 1] = PANEL_FALLBACK_FACE;
    if (ChooseFont(hwndPage, szFace, sizeof szFace) == 1) ShowSampleFace(hwndPage, szFace);
}

// Only the face changes: the sample keeps its point size.
void ChooseSampleFace(HWND hwndPage)
{
    const HWND hwndSample = WinWindowFromID(hwndPage, IDC_FONTSAMPLE);
    CHAR szFont[kFontNameSizeMax + 1] = "";  // the value and a terminator of our own
    ULONG found = 0;
    if (!WinQueryPresParam(hwndSample, PP_FONTNAMESIZE, 0, &found, kFontNameSizeMax, szFont, QPF_NOINHERIT)) {
        ChooseFaceForClockWithoutOne(hwndPage);
        return;
    }
    CHAR* pszDot = std::strchr(szFont, '.');
    if (!pszDot) return;
    CHAR* pszFace = pszDot + 1;
    const ULONG cbRoom = kFontNameSizeMax - static_cast<ULONG>(pszFace - szFont);
    if (ChooseFont(hwndPage, pszFace, cbRoom) == 1)
        WinSetPresParam(hwndSample, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(szFont) + 1), szFont);
}

const Well* WellOfButton(USHORT idButton)
{
    for (const Well& well : kWells)
        if (well.idButton == idButton) return &well;
    return nullptr;
}

MRESULT OnCommand(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT idCommand = SHORT1FROMMP(mp1);
    if (idCommand == IDC_CHOOSEFONT) {
        ChooseSampleFace(hwnd);
        return MRFROMLONG(0);
    }
    if (const Well* well = WellOfButton(idCommand)) {
        CHAR szTitle[64];
        LoadStringOr(WinQueryAnchorBlock(hwnd), well->idTitle, well->pszTitle, szTitle, sizeof szTitle);
        ChooseColour(hwnd, WinWindowFromID(hwnd, well->idWell), szTitle);
        return MRFROMLONG(0);
    }
    return NotebookPageCommand(hwnd, mp1, mp2);
}

MRESULT OnDestroy(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    pageCopy = nullptr;
    return WinDefDlgProc(hwnd, WM_DESTROY, mp1, mp2);
}

}  // namespace

MRESULT EXPENTRY AppearancePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return OnInitDlg(hwnd, mp2);
    case WM_COMMAND: return OnCommand(hwnd, mp1, mp2);
    case WM_DESTROY: return OnDestroy(hwnd, mp1, mp2);
    default:         return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// A well shows an unset colour as a system colour, which comes back here as
// its RGB value: the clock then gets it explicitly.
ULONG ReadAppearancePage(HWND hwndPage, ClockPropsCopy* pCopy)
{
    WTDLOOK look;
    std::memset(&look, 0, sizeof look);
    for (const Well& well : kWells)
        look.*well.pclr = QueryLookColour(WinWindowFromID(hwndPage, well.idWell), PP_BACKGROUNDCOLOR,
                                          PP_BACKGROUNDCOLORINDEX, QPF_ID2COLORINDEX);
    QueryOwnFaceName(WinWindowFromID(hwndPage, IDC_FONTSAMPLE), look.szFaceName);
    pCopy->look = look;
    return 1;
}
