#include "dialogs/FontDialog.h"

#include <cstring>

#include "resources/Resources.h"

namespace {

// The first public font of a face, or zeroed metrics when there is none.
FONTMETRICS FirstFontOf(HPS hps, PCSZ pszFamily)
{
    FONTMETRICS fm;
    std::memset(&fm, 0, sizeof fm);
    LONG lCount = 1;
    if (GpiQueryFonts(hps, QF_PUBLIC, pszFamily, &lCount, sizeof fm, &fm) == GPI_ALTERROR || lCount != 1)
        std::memset(&fm, 0, sizeof fm);
    return fm;
}

// An outline font is offered at 10 points; a bitmap face at its own size,
// which its metrics give in tenths of a point.
FIXED StartingPointSize(const FONTMETRICS& fm)
{
    if (fm.fsDefn & FM_DEFN_OUTLINE) return MAKEFIXED(10, 0);
    return FIXED(fm.sNominalPointSize * 65536L / 10);
}

void FillFontDialog(FONTDLG& fd, HPS hps, PSZ pszFamily, const FONTMETRICS& fm)
{
    std::memset(&fd, 0, sizeof fd);
    fd.cbSize = sizeof fd;
    fd.hpsScreen = hps;
    fd.pszFamilyname = pszFamily;
    fd.usFamilyBufLen = FACESIZE;
    fd.fxPointSize = StartingPointSize(fm);
    fd.usWeight = fm.usWeightClass;
    fd.clrFore = SYSCLR_WINDOWTEXT;
    fd.clrBack = SYSCLR_WINDOW;
    fd.fl = FNTS_CENTER | FNTS_CUSTOM;
    fd.flStyle = 0;
    fd.flType = (fm.fsSelection & 0x0001) ? FTYPE_ITALIC : 0;
    fd.hMod = NULLHANDLE;
    fd.usDlgId = IDD_FONTDIALOG;
}

// Copies at most cbRoom - 1 bytes of the face, never half a character.
void CopyFace(PSZ pszFace, ULONG cbRoom, const CHAR* pszChosen)
{
    size_t n = strnlen(pszChosen, FACESIZE - 1);
    if (n > cbRoom - 1) {
        n = cbRoom - 1;
        while (n > 0 && (static_cast<unsigned char>(pszChosen[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(pszFace, pszChosen, n);
    pszFace[n] = '\0';
}

}  // namespace

ULONG ChooseFont(HWND hwndOwner, PSZ pszFace, ULONG cbRoom)
{
    // Not even the end of a text fits: there is nothing to choose for.
    if (!pszFace || cbRoom == 0) return 0;
    HPS hps = WinGetPS(hwndOwner);
    CHAR szFamily[FACESIZE];
    std::memset(szFamily, 0, sizeof szFamily);
    std::strncpy(szFamily, pszFace, FACESIZE - 1);
    const FONTMETRICS fm = FirstFontOf(hps, szFamily);

    FONTDLG fd;
    FillFontDialog(fd, hps, szFamily, fm);
    const HWND hwndDlg = WinFontDlg(HWND_DESKTOP, hwndOwner, &fd);
    if (hps) WinReleasePS(hps);
    if (!hwndDlg || fd.lReturn != DID_OK) return 0;
    CopyFace(pszFace, cbRoom, fd.fAttrs.szFacename);
    return 1;
}
