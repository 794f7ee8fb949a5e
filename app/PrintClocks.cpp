#include "app/PrintClocks.h"

#include "app/ClockCollection.h"
#include "app/OffscreenWindow.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"

namespace {

#define CCH_PRINTTEXT 128  // the longest text of a panel, its description

// A character that would end the line or the field, or move the cursor.
bool BreaksTheLine(UniChar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// A text for the terminal, one field of one line: control characters of a
// description or custom format become spaces. The panel's own 8-bit forms
// are cut to its fields, which a long description in a script of several
// bytes a character overflows; printing converts the UCS-2 form anew, with
// room for it.
struct PrintText {
    CHAR sz[4 * CCH_PRINTTEXT + 1];
    PrintText(UconvObject uconv, const UniChar* puni, PCSZ pszFallback)
    {
        UniChar uni[CCH_PRINTTEXT + 1];
        size_t i = 0;
        for (; puni && puni[i] && i < CCH_PRINTTEXT; ++i) uni[i] = BreaksTheLine(puni[i]) ? u' ' : puni[i];
        uni[i] = 0;
        if (!uconv || !puni || UniStrFromUcs(uconv, sz, uni, sizeof sz) != ULS_SUCCESS) {
            std::snprintf(sz, sizeof sz, "%s", pszFallback ? pszFallback : "");
            // Bytes above 0x7F belong to characters of several bytes here.
            for (CHAR* p = sz; *p; ++p)
                if (static_cast<UCHAR>(*p) < 0x20 || *p == 0x7F) *p = ' ';
        }
    }
};

void PrintLine(std::FILE* out, UconvObject uconv, USHORT index, const PANELTEXTS& t)
{
    std::fprintf(out, "%u\t%s\t%s\t%s\t%s\t%s\t%s\n", index + 1u, PrintText(uconv, t.puniDesc, t.pszDesc).sz,
                 PrintText(uconv, t.puniTime, t.pszTime).sz, PrintText(uconv, t.puniDate, t.pszDate).sz,
                 PrintText(uconv, t.puniSunrise, t.pszSunrise).sz, PrintText(uconv, t.puniSunset, t.pszSunset).sz,
                 t.fCoords ? (t.fDay ? "day" : "night") : "");
}

void PrintPanels(const AppData* pApp, std::FILE* out)
{
    UconvObject uconv = nullptr;
    if (UniCreateUconvObject(u"@map=display,path=no,subuni=\\x003F", &uconv) != ULS_SUCCESS) uconv = nullptr;
    for (USHORT i = 0; i < pApp->count; ++i) {
        PANELTEXTS texts;
        if (pApp->panels[i] && QueryPanelTexts(pApp->panels[i], &texts)) PrintLine(out, uconv, i, texts);
    }
    if (uconv) UniFreeUconvObject(uconv);
}

}  // namespace

int PrintClocks(std::optional<int64_t> at, std::FILE* out)
{
    OffscreenWindow w;
    if (!OpenOffscreenWindow(&w)) return 1;
    TickClocks(w.pApp, static_cast<ULONG>(at ? *at : WinQueryClockTime() / 1000));
    PrintPanels(w.pApp, out);
    CloseOffscreenWindow(&w);
    return 0;
}

void PrintClockReport(const AppData* pApp, ULONG ulAt, std::FILE* out)
{
    std::fprintf(out, "at\t%lu\t%lu\n", static_cast<unsigned long>(ulAt), static_cast<unsigned long>(pApp->tickCount));
    PrintPanels(pApp, out);
    std::fputs("\n", out);
    std::fflush(out);
}
