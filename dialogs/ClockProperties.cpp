#include "dialogs/ClockProperties.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppData.h"
#include "app/MessageHelpers.h"
#include "dialogs/AppearancePage.h"
#include "dialogs/ClockSetupPage.h"
#include "dialogs/NotebookFrame.h"
#include "panel/DisplayPanel.h"
#include "resources/Resources.h"

namespace {

constexpr ULONG kFontNameSizeMax = 36;  // bytes of a PP_FONTNAMESIZE value that are read

// Degrees in bits 0-15, minutes in bits 16-23 and the record's marker of a
// coordinate between 0 and -1 degree in bits 24-31, which the panel keeps.
ULONG PackCoordPart(SHORT sDegrees, UCHAR bMinutes, UCHAR bNegativeZero)
{
    return static_cast<USHORT>(sDegrees) | (ULONG(bMinutes) << 16) | (ULONG(bNegativeZero) << 24);
}

// Sent whether they are used or not, so that a place unticked on the page
// is still there when the user ticks it again; the flags sent after them
// say whether the panel uses it.
void SendCoords(HWND hwndPanel, const WTDPANELDATA& record)
{
    const WTDCOORDS& c = record.coords;
    WinSendMsg(hwndPanel, WTDM_SETCOORDS, MPFROMLONG(PackCoordPart(c.sLatDegrees, c.bLatMinutes, c.bLatSouth)),
               MPFROMLONG(PackCoordPart(c.sLongDegrees, c.bLongMinutes, c.bLongWest)));
}

void SendFormats(HWND hwndPanel, const WTDPANELDATA& record)
{
    const bool fTime = record.flFlags & WTDF_TIME_CUSTOM;
    const bool fDate = record.flFlags & WTDF_DATE_CUSTOM;
    if (!fTime && !fDate) return;
    WinSendMsg(hwndPanel, WTDM_SETFORMATS, MPFROMP(fTime ? record.uniTimeFormat : nullptr),
               MPFROMP(fDate ? record.uniDateFormat : nullptr));
}

// The point size of the panel's own font ("12" of "12.Helvetica"); 10, as
// a restored font has, when it has none.
long OwnPointSize(HWND hwndPanel)
{
    CHAR szFont[kFontNameSizeMax + 1] = "";  // the value and a terminator of our own
    ULONG found = 0;
    if (!WinQueryPresParam(hwndPanel, PP_FONTNAMESIZE, 0, &found, kFontNameSizeMax, szFont, QPF_NOINHERIT)) return 10;
    char* pszEnd = nullptr;
    const long points = std::strtol(szFont, &pszEnd, 10);
    return *pszEnd == '.' && points > 0 ? points : 10;
}

// The page offers faces, never sizes: a face the user chose keeps the
// clock's point size, and a clock whose face did not change keeps its font
// exactly as it is.
void SendFace(HWND hwndPanel, const CHAR* pszFaceBefore, const CHAR* pszFace)
{
    if (!pszFace[0] || std::strcmp(pszFace, pszFaceBefore) == 0) return;
    CHAR szFont[24 + WTD_FACENAME_MAX + 1];
    std::snprintf(szFont, sizeof szFont, "%ld.%s", OwnPointSize(hwndPanel), pszFace);
    WinSetPresParam(hwndPanel, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(szFont) + 1), szFont);
}

// The flags go after the zone, the locale and the coordinates, since the
// panel recomputes its formats and sun times from them when they change.
void SendCopyToPanel(HWND hwndPanel, const ClockPropsCopy& copy, ULONG flLines, const CHAR* pszFaceBefore)
{
    const WTDPANELDATA& record = copy.record;
    WinSendMsg(hwndPanel, WTDM_SETZONE, MPFROMP(record.szTZ), MPFROMP(record.uniDesc));
    WinSendMsg(hwndPanel, WTDM_SETLOCALE, MPFROMP(record.szLocale), MPVOID);
    SendCoords(hwndPanel, record);
    WinSendMsg(hwndPanel, WTDM_SETFLAGS, MPFROMLONG(record.flFlags | flLines), MPVOID);
    SendFormats(hwndPanel, record);
    WTDLOOK colours = copy.look;
    colours.szFaceName[0] = '\0';
    ApplyLook(hwndPanel, &colours);
    SendFace(hwndPanel, pszFaceBefore, copy.look.szFaceName);
}

MRESULT OnInitDlg(HWND hwnd, MPARAM mp2)
{
    auto* pCopy = static_cast<ClockPropsCopy*>(PVOIDFROMMP(mp2));
    WinSetWindowPtr(hwnd, QWL_USER, pCopy);
    if (!pCopy) return FinishNotebookFrameInit(hwnd, FALSE);
    CHAR szFormat[CCH_STRING], szTitle[CCH_STRING];
    LoadStringOr(pCopy->hab, IDS_CLOCKPROPERTIES_TITLE, "Clock %d - Properties", szFormat, sizeof szFormat);
    std::snprintf(szTitle, sizeof szTitle, szFormat, pCopy->index + 1);
    WinSetWindowText(hwnd, szTitle);
    return FinishNotebookFrameInit(hwnd, PopulateClockNotebook(hwnd, pCopy));
}

void ReadPages(HWND hwnd, ClockPropsCopy* pCopy)
{
    const HWND hwndSetup = QueryNotebookPageWindow(hwnd, pCopy->setupPageId);
    if (pCopy->setupPageId && hwndSetup) ReadClockSetupPage(hwndSetup, pCopy);
    const HWND hwndAppearance = QueryNotebookPageWindow(hwnd, pCopy->appearancePageId);
    if (pCopy->appearancePageId && hwndAppearance) ReadAppearancePage(hwndAppearance, pCopy);
    pCopy->result = 1;
}

// FALSE when the user would rather mend the zone rule than keep one that
// shows UTC.
BOOL ZoneRuleAccepted(HWND hwnd, const ClockPropsCopy* pCopy)
{
    const HWND hwndSetup = QueryNotebookPageWindow(hwnd, pCopy->setupPageId);
    return !pCopy->setupPageId || !hwndSetup || ConfirmZoneRule(hwnd, hwndSetup, pCopy);
}

MRESULT OnCommand(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    auto* pCopy = static_cast<ClockPropsCopy*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (pCopy && SHORT1FROMMP(mp1) == DID_OK) {
        if (!ZoneRuleAccepted(hwnd, pCopy)) return MRFROMLONG(0);
        ReadPages(hwnd, pCopy);
    }
    return WinDefDlgProc(hwnd, WM_COMMAND, mp1, mp2);
}

}  // namespace

ULONG EditClockProperties(HWND hwndClient, USHORT usIndex)
{
    const AppData* pApp = QueryAppData(hwndClient);
    if (!pApp || usIndex >= MAX_CLOCKS) return 0;
    ClockPropsCopy copy;
    std::memset(&copy, 0, sizeof copy);
    copy.hab = pApp->hab;
    copy.hmq = pApp->hmq;
    copy.index = usIndex;
    const HWND hwndPanel = pApp->panels[usIndex];
    if (!hwndPanel) return 0;
    if (UniCreateUconvObject(u"@map=display,path=no", &copy.uconv) != ULS_SUCCESS) copy.uconv = nullptr;
    CollectLook(hwndPanel, &copy.look);
    CHAR szFaceBefore[sizeof copy.look.szFaceName];
    std::memcpy(szFaceBefore, copy.look.szFaceName, sizeof szFaceBefore);
    copy.record.cb = WTD_RECORD_SIZE;
    WinSendMsg(hwndPanel, WTDM_QUERYRECORD, MPFROMP(&copy.record), MPVOID);
    // The page rebuilds the flags without the lines, which belong to the layout.
    const ULONG flLines = copy.record.flFlags & WTDF_LINES;
    WinDlgBox(HWND_DESKTOP, hwndClient, ClockNotebookProc, NULLHANDLE, IDD_NOTEBOOK, &copy);
    if (copy.result == 1) SendCopyToPanel(hwndPanel, copy, flLines, szFaceBefore);
    if (copy.uconv) UniFreeUconvObject(copy.uconv);
    return copy.result == 1 ? 1 : 0;
}

MRESULT EXPENTRY ClockNotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return OnInitDlg(hwnd, mp2);
    case WM_COMMAND: return OnCommand(hwnd, mp1, mp2);
    case WM_DESTROY: return DestroyNotebookFrame(hwnd, mp1, mp2);
    default:         return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

BOOL PopulateClockNotebook(HWND hwndDlg, ClockPropsCopy* pCopy)
{
    if (!SetUpNotebookFrame(hwndDlg)) return FALSE;
    const ULONG ulSetup = InsertNotebookPage(hwndDlg, IDD_CLOCKSETUP, ClockSetupPageProc, pCopy, BKA_NEXT,
                                             IDS_TAB_CLOCKSETUP, "~Clock Setup");
    if (!ulSetup) return FALSE;
    pCopy->setupPageId = ulSetup;
    // The status line tells what the zone rule means from the start.
    ShowZoneRuleMeaning(QueryNotebookPageWindow(hwndDlg, ulSetup));
    const ULONG ulAppearance = InsertNotebookPage(hwndDlg, IDD_APPEARANCE, AppearancePageProc, pCopy, BKA_LAST,
                                                  IDS_TAB_APPEARANCE, "~Appearance");
    if (!ulAppearance) return FALSE;
    pCopy->appearancePageId = ulAppearance;
    return TRUE;
}
