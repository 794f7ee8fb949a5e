#include "app/SettingsProfile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ClientMessages.h"
#include "app/MessageHelpers.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "record/LittleEndian.h"
#include "resources/Resources.h"

namespace {

CHAR szOverrideFile[CCH_PROFILEPATH];  // --profile

bool CopyPath(PSZ pszPath, ULONG cchMax, PCSZ pszDir, PCSZ pszFile)
{
    int n = std::snprintf(pszPath, cchMax, "%s%s", pszDir, pszFile);
    return n >= 0 && static_cast<ULONG>(n) < cchMax;
}

bool ReadNumber(HINI hini, PCSZ pszApp, PCSZ pszKey, int cb, ULONG* pul)
{
    BYTE ab[4];
    if (!ReadProfileItem(ab, static_cast<USHORT>(cb), hini, pszApp, pszKey)) return false;
    *pul = GetLittleEndian(ab, cb);
    return true;
}

void WriteNumber(HINI hini, PCSZ pszApp, PCSZ pszKey, int cb, ULONG ul)
{
    BYTE ab[4];
    PutLittleEndian(ul, ab, cb);
    PrfWriteProfileData(hini, pszApp, pszKey, ab, cb);
}

template <typename T>
void ReadInto(HINI hini, PCSZ pszApp, PCSZ pszKey, T* pValue)
{
    ULONG ul;
    if (ReadNumber(hini, pszApp, pszKey, sizeof(T), &ul)) *pValue = static_cast<T>(ul);
}

// As ReadInto, but a value above ulMax, which the settings notebook cannot
// give, is damage and counts as missing.
template <typename T>
void ReadAtMost(HINI hini, PCSZ pszApp, PCSZ pszKey, ULONG ulMax, T* pValue)
{
    ULONG ul;
    if (ReadNumber(hini, pszApp, pszKey, sizeof(T), &ul) && ul <= ulMax) *pValue = static_cast<T>(ul);
}

// What a damaged record would show wrongly: a description wider than the
// panel hides the compact time (0 is the usual width), and a place off the
// globe has no sun, so the clock has no coordinates. A place the zone
// dialog could set (51°60′, 90°30′) is no damage: it is brought into range.
void DropDamagedFields(WTDPANELDATA* pData)
{
    if (pData->bDescWidth > MAX_DESC_WIDTH) pData->bDescWidth = 0;
    if (!NormaliseCoords(&pData->coords) && (pData->flFlags & WTDF_COORDS)) {
        pData->flFlags &= ~WTDF_COORDS;
        pData->coords = WTDCOORDS{};
    }
}

// The frame's normal place, also while it is minimised or maximised.
bool QueryNormalPosition(HWND hwndFrame, PSWP pswp)
{
    if (!WinQueryWindowPos(hwndFrame, pswp)) return false;
    if (!(pswp->fl & (SWP_MINIMIZE | SWP_MAXIMIZE))) return true;
    SHORT cx = static_cast<SHORT>(WinQueryWindowUShort(hwndFrame, QWS_CXRESTORE));
    SHORT cy = static_cast<SHORT>(WinQueryWindowUShort(hwndFrame, QWS_CYRESTORE));
    if (cx <= 0 || cy <= 0) return true;  // never shown in its normal state
    pswp->x = static_cast<SHORT>(WinQueryWindowUShort(hwndFrame, QWS_XRESTORE));
    pswp->y = static_cast<SHORT>(WinQueryWindowUShort(hwndFrame, QWS_YRESTORE));
    pswp->cx = cx;
    pswp->cy = cy;
    return true;
}

void WritePosition(HINI hini, HWND hwndFrame)
{
    SWP swp;
    if (!QueryNormalPosition(hwndFrame, &swp)) return;
    WriteNumber(hini, PRF_APP_POSITION, "Left", 4, static_cast<ULONG>(swp.x));
    WriteNumber(hini, PRF_APP_POSITION, "Bottom", 4, static_cast<ULONG>(swp.y));
    WriteNumber(hini, PRF_APP_POSITION, "Width", 4, static_cast<ULONG>(swp.cx));
    WriteNumber(hini, PRF_APP_POSITION, "Height", 4, static_cast<ULONG>(swp.cy));
}

// Each under a key of its own, one byte 0 or 1, so that the items of
// earlier versions keep their sizes and meanings.
struct AtHandKey {
    PCSZ pszKey;
    USHORT usBit;
};
constexpr AtHandKey kAtHandKeys[] = {
    {PRF_KEY_ALWAYSONTOP, ATHAND_ONTOP},
    {PRF_KEY_ALLDESKTOPS, ATHAND_ALLDESKTOPS},
    {PRF_KEY_TRAYICON, ATHAND_TRAY},
};

void ReadAtHand(HINI hini, AppData* pApp)
{
    for (const AtHandKey& k : kAtHandKeys) {
        UCHAR b = (pApp->atHand & k.usBit) ? 1 : 0;
        ReadAtMost(hini, PRF_APP_PREFERENCES, k.pszKey, 1, &b);
        pApp->atHand = static_cast<USHORT>(b ? pApp->atHand | k.usBit : pApp->atHand & ~k.usBit);
    }
}

void WritePreferences(HINI hini, const AppData* pApp)
{
    WriteNumber(hini, PRF_APP_PREFERENCES, "Flags", 2, pApp->flags);
    WriteNumber(hini, PRF_APP_PREFERENCES, "DescWidth", 1, pApp->descWidth);
    WriteNumber(hini, PRF_APP_PREFERENCES, "CompactThreshold", 2, pApp->compactThreshold);
    WriteNumber(hini, PRF_APP_PREFERENCES, "PerColumn", 2, pApp->perColumn);
    // A key of its own: a profile written here still reads in a version
    // that knows no day marker.
    WriteNumber(hini, PRF_APP_PREFERENCES, PRF_KEY_DAYMARKER, 1, pApp->fDayMark ? 1 : 0);
    for (const AtHandKey& k : kAtHandKeys)
        WriteNumber(hini, PRF_APP_PREFERENCES, k.pszKey, 1, (pApp->atHand & k.usBit) ? 1 : 0);
}

void WriteClockLook(HINI hini, HWND hwndPanel, USHORT i)
{
    WTDLOOK look;
    CollectLook(hwndPanel, &look);
    BYTE ab[WTD_LOOK_SIZE];
    PackLook(&look, ab);
    CHAR szKey[16];
    ClockKey(PRF_KEY_LOOK, i, szKey, sizeof szKey);
    PrfWriteProfileData(hini, PRF_APP_CLOCKDATA, szKey, ab, sizeof ab);
}

// FALSE when the panel does not give its record; the stored one then stays.
bool WriteClockRecord(HINI hini, HWND hwndPanel, USHORT i)
{
    WTDPANELDATA data;
    std::memset(&data, 0, sizeof data);
    data.cb = WTD_RECORD_SIZE;
    if (!LONGFROMMR(WinSendMsg(hwndPanel, WTDM_QUERYRECORD, MPFROMP(&data), MPVOID))) return false;
    BYTE ab[WTD_RECORD_SIZE];
    PackPanelData(&data, ab);
    CHAR szKey[16];
    ClockKey(PRF_KEY_PANEL, i, szKey, sizeof szKey);
    PrfWriteProfileData(hini, PRF_APP_CLOCKDATA, szKey, ab, sizeof ab);
    return true;
}

// Who learns of a failed save: the user in a box, when the user asked for
// the save; else (a signal, the end of the session) stderr, as nobody may
// be there to answer a box.
struct SaveReport {
    HWND hwndClient;
    const AppData* pApp;
    HAB hab;
    bool fAttended;
    bool fFailed = false;
    std::string firstFailure;  // unattended: the first message said
};

// A message as one line on stderr.
void PrintUnattended(PCSZ pszText)
{
    std::string line;
    for (const char* p = pszText; *p; ++p) {
        if (*p != '\r' && *p != '\n') line += *p;
        else if (!line.empty() && line.back() != ' ') line += ' ';
    }
    std::fprintf(stderr, "horaveld: %s\n", line.c_str());
    std::fflush(stderr);
}

void TellUnattended(SaveReport& report, PCSZ pszText)
{
    PrintUnattended(pszText);
    if (report.firstFailure.empty()) report.firstFailure = pszText;
}

void TellClockDataFailure(SaveReport& report)
{
    report.fFailed = true;
    if (report.fAttended) {
        ShowErrorMessage(report.hwndClient, IDS_ERROR_CLOCKDATA);
        return;
    }
    CHAR szText[CCH_STRING];
    LoadStringOr(report.hab, IDS_ERROR_CLOCKDATA, "Failed to get clock data.", szText, sizeof szText);
    TellUnattended(report, szText);
}

void WriteClocks(HINI hini, const AppData* pApp, SaveReport& report)
{
    WriteNumber(hini, PRF_APP_CLOCKDATA, "Count", 2, pApp->count);
    for (USHORT i = 0; i < pApp->count; ++i) {
        HWND hwndPanel = pApp->panels[i];
        if (!hwndPanel) continue;
        WriteClockLook(hini, hwndPanel, i);
        if (!WriteClockRecord(hini, hwndPanel, i)) TellClockDataFailure(report);
    }
}

struct ProblemReason {
    ULONG ulError;
    ULONG idString;
    PCSZ pszFallback;
};
constexpr ProblemReason kProblemReasons[] = {
    {PRFERR_NOT_PROFILE, IDS_REASON_NOT_PROFILE, "it is not a Horaveld settings file"},
    {PRFERR_NO_FOLDER, IDS_REASON_NO_FOLDER, "the folder does not exist"},
    {PRFERR_CANNOT_WRITE, IDS_REASON_CANNOT_WRITE, "it cannot be written"},
    {PRFERR_CANNOT_RECOVER, IDS_REASON_CANNOT_RECOVER,
     "a save was interrupted, and the file cannot be written to undo it"},
    {PRFERR_BUSY, IDS_REASON_BUSY, "it is in use by another program"},
};

// The reason of an open error that is a problem of the file; FALSE for none
// (also when nothing is saved yet).
bool LoadReason(HAB hab, ULONG ulError, PSZ pszReason, LONG cchReason)
{
    for (const ProblemReason& r : kProblemReasons) {
        if (r.ulError != ulError) continue;
        LoadStringOr(hab, r.idString, r.pszFallback, pszReason, cchReason);
        return true;
    }
    return false;
}

// "The settings file F cannot be used: REASON."; FALSE when it can.
bool FormatProblem(HAB hab, ULONG ulError, PCSZ pszFile, PSZ pszText, ULONG cchText)
{
    CHAR szReason[CCH_REASON], szFormat[CCH_STRING];
    if (!LoadReason(hab, ulError, szReason, sizeof szReason)) return false;
    LoadStringOr(hab, IDS_PROFILE_UNUSABLE, "The settings file %s cannot be used: %s.", szFormat, sizeof szFormat);
    std::snprintf(pszText, cchText, szFormat, pszFile, szReason);
    return true;
}

// Appends "\n\n" and string idString to the text.
void AppendParagraph(HAB hab, ULONG idString, PCSZ pszFallback, PSZ pszText, ULONG cchText)
{
    CHAR sz[CCH_STRING];
    LoadStringOr(hab, idString, pszFallback, sz, sizeof sz);
    size_t cch = std::strlen(pszText);
    if (cch < cchText) std::snprintf(pszText + cch, cchText - cch, "\n\n%s", sz);
}

void OpenForReadingOnly(AppData* pApp, PCSZ pszFile)
{
    pApp->hini = PrfOpenProfileReadOnly(pApp->hab, pszFile);
    pApp->profile.fReadOnlyHandle = pApp->hini != NULLHANDLE;
}

// The files of ChooseSettingsProfileFiles for the running program.
BOOL ChooseProfileFiles(BOOL fCreateDir, PSZ pszRead, PSZ pszWrite, ULONG cchMax)
{
    // Without the program's directory the file is looked for in the current one.
    CHAR szDir[CCH_PROFILEPATH];
    if (WinQueryProgramDir(sizeof szDir, szDir) <= 0) szDir[0] = '\0';
    return ChooseSettingsProfileFiles(szDir, fCreateDir, pszRead, pszWrite, cchMax);
}

// Why the save failed when the file itself is the cause, else what may be.
void FormatSaveFailure(const AppData* pApp, PSZ pszText, ULONG cchText)
{
    const HAB hab = pApp->hab;
    PCSZ pszFile = pApp->profile.szFile[0] ? pApp->profile.szFile : PROFILE_FILENAME;
    CHAR szFormat[CCH_STRING], szReason[CCH_REASON];
    // The file may be fine by now; what counts is that it was not read.
    if (pApp->profile.fStartedWithout)
        LoadStringOr(hab, IDS_REASON_NOT_READ_AT_START,
                     "it could not be used when Horaveld started, and it is left as it was", szReason,
                     sizeof szReason);
    if (pApp->profile.fStartedWithout || LoadReason(hab, pApp->profile.ulProblem, szReason, sizeof szReason)) {
        LoadStringOr(hab, IDS_ERROR_SAVE_BECAUSE, "The settings could not be saved in %s: %s.", szFormat,
                     sizeof szFormat);
        std::snprintf(pszText, cchText, szFormat, pszFile, szReason);
        return;
    }
    LoadStringOr(hab, IDS_ERROR_SAVE, "The settings could not be saved in %s.", szFormat, sizeof szFormat);
    std::snprintf(pszText, cchText, szFormat, pszFile);
}

void ShowSaveFailureBox(HAB hab, HWND hwndClient, PCSZ pszText)
{
    CHAR szTitle[20];
    LoadStringOr(hab, IDS_ERROR_TITLE, "Error", szTitle, sizeof szTitle);
    WinMessageBox(HWND_DESKTOP, hwndClient, pszText, szTitle, 0, MB_OK | MB_ERROR);
}

void TellSaveFailure(SaveReport& report)
{
    report.fFailed = true;
    CHAR szText[CCH_PROFILEPATH + CCH_STRING];
    FormatSaveFailure(report.pApp, szText, sizeof szText);
    if (!report.fAttended) {
        TellUnattended(report, szText);
        return;
    }
    ShowSaveFailureBox(report.hab, report.hwndClient, szText);
}

// The profile of the run for writing, opened again when an earlier save
// closed it or the start could only read. Never the file of a run that
// started without it: the default clocks would take the place of its own.
bool EnsureProfileOpen(AppData* pApp)
{
    PROFILESTATE& profile = pApp->profile;
    if (profile.fStartedWithout) return false;
    if (profile.fReadOnlyHandle) {
        PrfCloseProfile(pApp->hini);
        pApp->hini = NULLHANDLE;
        profile.fReadOnlyHandle = FALSE;
    }
    if (!pApp->hini && profile.szFile[0]) {
        pApp->hini = PrfOpenProfile(pApp->hab, profile.szFile);
        profile.ulProblem = pApp->hini ? PRFERR_NONE : PrfQueryOpenError();
    }
    return pApp->hini != NULLHANDLE;
}

}  // namespace

void SetSettingsProfileFile(PCSZ pszFile)
{
    std::snprintf(szOverrideFile, sizeof szOverrideFile, "%s", pszFile ? pszFile : "");
}

BOOL ChooseSettingsProfileFiles(PCSZ pszProgramDir, BOOL fCreateDir, PSZ pszRead, PSZ pszWrite, ULONG cchMax)
{
    if (!pszRead || !pszWrite || !cchMax) return FALSE;
    pszRead[0] = pszWrite[0] = '\0';
    if (szOverrideFile[0]) return CopyPath(pszWrite, cchMax, "", szOverrideFile);
    CHAR szDir[CCH_PROFILEPATH], szBeside[CCH_PROFILEPATH];
    // Only a file already there makes a portable copy: nothing new is made
    // beside the program, which may be a system folder or a build tree.
    bool fBeside = CopyPath(szBeside, sizeof szBeside, pszProgramDir, PROFILE_FILENAME) && WinFileExists(szBeside);
    if (fBeside && WinCanKeepFile(szBeside)) return CopyPath(pszWrite, cchMax, "", szBeside);
    // A folder that cannot be created is still named, so that its problem
    // can be told.
    bool fConfigDir = WinQueryConfigDir(PROFILE_CONFIGDIR, fCreateDir, sizeof szDir, szDir) > 0 ||
                      (fCreateDir && WinQueryConfigDir(PROFILE_CONFIGDIR, FALSE, sizeof szDir, szDir) > 0);
    if (fConfigDir && CopyPath(pszWrite, cchMax, szDir, PROFILE_FILENAME)) {
        if (fBeside && !WinFileExists(pszWrite)) CopyPath(pszRead, cchMax, "", szBeside);
        return TRUE;
    }
    // With no place of the user's own the file beside the program is still
    // read, and its save fails with a reason.
    pszWrite[0] = '\0';
    return fBeside && CopyPath(pszWrite, cchMax, "", szBeside);
}

BOOL QuerySettingsProfileFile(BOOL fCreateDir, PSZ pszPath, ULONG cchMax)
{
    CHAR szRead[CCH_PROFILEPATH];
    if (ChooseProfileFiles(fCreateDir, szRead, pszPath, cchMax)) return TRUE;
    if (pszPath && cchMax) pszPath[0] = '\0';
    return FALSE;
}

BOOL QuerySettingsProfileSource(BOOL fCreateDir, PSZ pszPath, ULONG cchMax)
{
    CHAR szRead[CCH_PROFILEPATH];
    if (!ChooseProfileFiles(fCreateDir, szRead, pszPath, cchMax)) {
        if (pszPath && cchMax) pszPath[0] = '\0';
        return FALSE;
    }
    return szRead[0] ? CopyPath(pszPath, cchMax, "", szRead) : TRUE;
}

BOOL ClaimSettingsProfile(HWND hwndClient)
{
    CHAR szFile[CCH_PROFILEPATH];
    if (!QuerySettingsProfileFile(FALSE, szFile, sizeof szFile)) return TRUE;
    if (WinClaimInstance(szFile, hwndClient, HVM_RAISE) != CLAIM_OTHER) return TRUE;
    std::fprintf(stderr, "horaveld: %s\n",
                 LoadedText(IDS_PROFILE_IN_USE,
                            "%s is in use by the Horaveld window already open; it is brought to the front.", szFile)
                     .c_str());
    return FALSE;
}

void OpenSettingsProfile(AppData* pApp)
{
    pApp->hini = NULLHANDLE;
    PROFILESTATE& profile = pApp->profile;
    profile = PROFILESTATE{};
    profile.fChosen = TRUE;
    CHAR szRead[CCH_PROFILEPATH];
    if (!ChooseProfileFiles(TRUE, szRead, profile.szFile, sizeof profile.szFile)) return;
    if (szRead[0]) {
        OpenForReadingOnly(pApp, szRead);
        return;
    }
    pApp->hini = PrfOpenProfile(pApp->hab, profile.szFile);
    if (pApp->hini) return;
    profile.ulProblem = PrfQueryOpenError();
    // A profile this user may only read still holds the clocks to show,
    // unless a save was interrupted that only a writer can undo.
    if (profile.ulProblem == PRFERR_CANNOT_WRITE) {
        OpenForReadingOnly(pApp, profile.szFile);
        if (!pApp->hini && PrfQueryOpenError() == PRFERR_CANNOT_RECOVER) profile.ulProblem = PRFERR_CANNOT_RECOVER;
    }
    // A folder mounted late or a lock let go later must not let the default
    // clocks be saved over the ones the file holds.
    profile.fStartedWithout = !pApp->hini;
}

void ReportSettingsProfileProblem(AppData* pApp, HWND hwndOwner)
{
    const HAB hab = pApp->hab;
    CHAR szText[CCH_PROFILEPATH + 2 * CCH_STRING], szTitle[32];
    if (!FormatProblem(hab, pApp->profile.ulProblem, pApp->profile.szFile, szText, sizeof szText)) return;
    if (pApp->profile.fReadOnlyHandle)
        AppendParagraph(hab, IDS_PROFILE_READ_ONLY,
                        "Horaveld starts with the clocks saved in it, but changes cannot be saved.", szText,
                        sizeof szText);
    else
        AppendParagraph(hab, IDS_PROFILE_DEFAULTS,
                        "Horaveld starts with the default clocks, and changes cannot be saved.", szText,
                        sizeof szText);
    LoadStringOr(hab, IDS_PROGRAMTITLE, "Horaveld", szTitle, sizeof szTitle);
    WinMessageBox(HWND_DESKTOP, hwndOwner, szText, szTitle, 0, MB_OK | MB_WARNING | MB_MOVEABLE);
    // The user knows now that changes are not kept.
    pApp->profile.fFailureTold = TRUE;
}

BOOL OpenSettingsProfileForReading(HAB hab, HINI* phini)
{
    *phini = NULLHANDLE;
    CHAR szFile[CCH_PROFILEPATH];
    if (!QuerySettingsProfileSource(FALSE, szFile, sizeof szFile)) return TRUE;
    *phini = PrfOpenProfileReadOnly(hab, szFile);
    if (*phini) return TRUE;
    ULONG ulError = PrfQueryOpenError();
    // The user's own folder is only made by the first save: before it, this
    // is a first start. A folder named with --profile is the user's mistake.
    if (ulError == PRFERR_NO_FOLDER && !szOverrideFile[0]) return TRUE;
    CHAR szText[CCH_PROFILEPATH + 2 * CCH_STRING];
    if (!FormatProblem(hab, ulError, szFile, szText, sizeof szText)) return TRUE;
    // Default clocks in place of saved ones that are there would mislead a
    // reader of the output, who gets a failure instead.
    if (ulError == PRFERR_CANNOT_RECOVER || ulError == PRFERR_BUSY) {
        std::fprintf(stderr, "horaveld: %s\n", szText);
        return FALSE;
    }
    CHAR szShown[CCH_REASON];
    LoadStringOr(hab, IDS_PROFILE_SHOWN_DEFAULTS, "The default clocks are shown.", szShown, sizeof szShown);
    std::fprintf(stderr, "horaveld: %s %s\n", szText, szShown);
    return TRUE;
}

void ForgetSettingsProfile(AppData* pApp)
{
    if (pApp->hini) PrfCloseProfile(pApp->hini);
    pApp->hini = NULLHANDLE;
    pApp->profile = PROFILESTATE{};
}

ULONG ReadProfileItem(PVOID pDest, USHORT cbExpected, HINI hini, PCSZ pszApp, PCSZ pszKey)
{
    // The null handle means the system's profiles, never the settings.
    if (!hini || !pDest || !cbExpected) return 0;
    ULONG cb = 0;
    if (!PrfQueryProfileSize(hini, pszApp, pszKey, &cb) || cb != cbExpected) return 0;
    std::vector<BYTE> buffer(cb);
    ULONG cbRead = cb;
    if (!PrfQueryProfileData(hini, pszApp, pszKey, buffer.data(), &cbRead) || cbRead != cb) return 0;
    std::memcpy(pDest, buffer.data(), cb);
    return 1;
}

void ClockKey(PCSZ pszPrefix, USHORT usIndex, PSZ pszKey, ULONG cchKey)
{
    std::snprintf(pszKey, cchKey, "%s%02d", pszPrefix, usIndex);
}

void ReadPreferences(AppData* pApp)
{
    ReadInto(pApp->hini, PRF_APP_PREFERENCES, "Flags", &pApp->flags);
    ReadAtMost(pApp->hini, PRF_APP_PREFERENCES, "DescWidth", MAX_DESC_WIDTH, &pApp->descWidth);
    ReadInto(pApp->hini, PRF_APP_PREFERENCES, "CompactThreshold", &pApp->compactThreshold);
    ReadAtMost(pApp->hini, PRF_APP_PREFERENCES, "PerColumn", MAX_CLOCKS, &pApp->perColumn);
    UCHAR bDayMark = pApp->fDayMark ? 1 : 0;
    ReadAtMost(pApp->hini, PRF_APP_PREFERENCES, PRF_KEY_DAYMARKER, 1, &bDayMark);
    pApp->fDayMark = bDayMark != 0;
    ReadAtHand(pApp->hini, pApp);
}

void ReadClockCount(AppData* pApp)
{
    ReadInto(pApp->hini, PRF_APP_CLOCKDATA, "Count", &pApp->count);
    // Clocks beyond the twelfth stay in the profile, unread.
    if (pApp->count > MAX_CLOCKS) pApp->count = MAX_CLOCKS;
}

BOOL ReadClockRecord(HINI hini, USHORT usIndex, WTDPANELDATA* pData)
{
    CHAR szKey[16];
    ClockKey(PRF_KEY_PANEL, usIndex, szKey, sizeof szKey);
    BYTE ab[WTD_RECORD_SIZE];
    if (!ReadProfileItem(ab, sizeof ab, hini, PRF_APP_CLOCKDATA, szKey)) return FALSE;
    UnpackPanelData(ab, pData);
    DropDamagedFields(pData);
    return TRUE;
}

BOOL ReadClockLook(HINI hini, USHORT usIndex, WTDLOOK* pLook)
{
    CHAR szKey[16];
    ClockKey(PRF_KEY_LOOK, usIndex, szKey, sizeof szKey);
    BYTE ab[WTD_LOOK_SIZE];
    if (!ReadProfileItem(ab, sizeof ab, hini, PRF_APP_CLOCKDATA, szKey)) return FALSE;
    UnpackLook(ab, pLook);
    return TRUE;
}

BOOL ReadWindowPosition(HINI hini, PSWP pswp)
{
    ULONG x, y, cx, cy;
    if (!ReadNumber(hini, PRF_APP_POSITION, "Left", 4, &x) || !ReadNumber(hini, PRF_APP_POSITION, "Bottom", 4, &y) ||
        !ReadNumber(hini, PRF_APP_POSITION, "Width", 4, &cx) || !ReadNumber(hini, PRF_APP_POSITION, "Height", 4, &cy))
        return FALSE;
    // A window at the screen's left or bottom edge is a real place; an empty
    // window is not.
    if (static_cast<LONG>(cx) <= 0 || static_cast<LONG>(cy) <= 0) return FALSE;
    pswp->x = static_cast<LONG>(x);
    pswp->y = static_cast<LONG>(y);
    pswp->cx = static_cast<LONG>(cx);
    pswp->cy = static_cast<LONG>(cy);
    return TRUE;
}

BOOL AskResetSettings(HAB hab, HWND hwndOwner)
{
    CHAR szTitle[32], szText[CCH_STRING];
    LoadStringOr(hab, IDS_RESET_TITLE, "Reset Configuration", szTitle, sizeof szTitle);
    LoadStringOr(hab, IDS_RESET_PROMPT,
                 "The clock settings format has changed, and the saved configuration is no longer valid.\r\n\n"
                 "Select OK to reset your saved clocks to default settings, or Cancel to exit.",
                 szText, sizeof szText);
    return WinMessageBox(HWND_DESKTOP, hwndOwner, szText, szTitle, 0, MB_OKCANCEL | MB_WARNING | MB_MOVEABLE) ==
           MBID_OK;
}

namespace {

void SaveAndReport(AppData* pApp, SaveReport& report)
{
    if (!EnsureProfileOpen(pApp)) {
        TellSaveFailure(report);
        return;
    }
    WritePosition(pApp->hini, WinQueryWindow(report.hwndClient, QW_PARENT));
    WritePreferences(pApp->hini, pApp);
    WriteClocks(pApp->hini, pApp, report);
    BOOL fKept = PrfCloseProfile(pApp->hini);
    // The handle is gone: the next save opens the file again.
    pApp->hini = NULLHANDLE;
    if (!fKept) TellSaveFailure(report);
}

// FALSE when the settings, or part of them, could not be kept; then
// *pFailure (when given) holds the first message of an unattended save.
bool SaveSettingsFor(HWND hwndClient, bool fAttended, std::string* pFailure = nullptr)
{
    AppData* pApp = QueryAppData(hwndClient);
    // Before the clocks exist (the reset prompt is open) there is nothing to
    // keep.
    if (!pApp || !pApp->columns || !pApp->profile.fChosen) return true;
    SaveReport report{hwndClient, pApp, pApp->hab, fAttended, false, {}};
    if (pApp->profile.fSaving) {
        // A save inside a save (its error box is open) would only repeat it;
        // with nobody to answer that box, the settings are not kept.
        if (!fAttended) TellSaveFailure(report);
    } else {
        pApp->profile.fSaving = TRUE;
        SaveAndReport(pApp, report);
        pApp->profile.fSaving = FALSE;
    }
    if (pFailure) *pFailure = report.firstFailure;
    return !report.fFailed;
}

}  // namespace

BOOL SaveSettings(HWND hwndClient)
{
    return SaveSettingsFor(hwndClient, true) ? TRUE : FALSE;
}

BOOL SaveSettingsUnattended(HWND hwndClient)
{
    return SaveSettingsFor(hwndClient, false) ? TRUE : FALSE;
}

void SaveChangedSettings(HWND hwndClient)
{
    std::string failure;
    const bool fKept = SaveSettingsFor(hwndClient, false, &failure);
    AppData* pApp = QueryAppData(hwndClient);
    if (!pApp) return;
    if (fKept) {
        // A later failure is news again.
        pApp->profile.fFailureTold = FALSE;
        return;
    }
    if (pApp->profile.fFailureTold) return;
    pApp->profile.fFailureTold = TRUE;
    CHAR szText[CCH_PROFILEPATH + 2 * CCH_STRING];
    std::snprintf(szText, sizeof szText, "%s", failure.c_str());
    AppendParagraph(pApp->hab, IDS_CHANGES_KEPT,
                    "Horaveld goes on with the changes and saves them again at the next change and when it closes.",
                    szText, sizeof szText);
    ShowSaveFailureBox(pApp->hab, hwndClient, szText);
}
