#include "app/PrintClocks.h"

#include <ctime>

#include "app/ClockCollection.h"
#include "app/OffscreenWindow.h"
#include "panel/DisplayPanel.h"

namespace {

// A text for the terminal. The panel's own 8-bit forms are cut to its fields,
// which a long description in a script of several bytes a character
// overflows; printing converts the UCS-2 form anew, with room for it.
struct PrintText {
    CHAR sz[4 * 128 + 1];
    PrintText(UconvObject uconv, const UniChar* puni, PCSZ pszFallback)
    {
        if (!uconv || UniStrFromUcs(uconv, sz, puni, sizeof sz) != ULS_SUCCESS)
            std::snprintf(sz, sizeof sz, "%s", pszFallback);
    }
};

void PrintLine(std::FILE* out, UconvObject uconv, USHORT index, const PANELTEXTS& t)
{
    std::fprintf(out, "%u\t%s\t%s\t%s\t%s\t%s\t%s\n", index + 1u, PrintText(uconv, t.puniDesc, t.pszDesc).sz,
                 PrintText(uconv, t.puniTime, t.pszTime).sz, PrintText(uconv, t.puniDate, t.pszDate).sz,
                 PrintText(uconv, t.puniSunrise, t.pszSunrise).sz, PrintText(uconv, t.puniSunset, t.pszSunset).sz,
                 t.fCoords ? (t.fDay ? "day" : "night") : "");
}

}  // namespace

int PrintClocks(std::optional<int64_t> at, std::FILE* out)
{
    OffscreenWindow w;
    if (!OpenOffscreenWindow(&w)) return 1;
    const AppData* pApp = w.pApp;
    TickClocks(pApp, static_cast<ULONG>(at ? *at : std::time(nullptr)));
    UconvObject uconv = nullptr;
    if (UniCreateUconvObject(u"@map=display,path=no,subuni=\\x003F", &uconv) != ULS_SUCCESS) uconv = nullptr;
    for (USHORT i = 0; i < pApp->count; ++i) {
        PANELTEXTS texts;
        if (pApp->panels[i] && QueryPanelTexts(pApp->panels[i], &texts)) PrintLine(out, uconv, i, texts);
    }
    if (uconv) UniFreeUconvObject(uconv);
    CloseOffscreenWindow(&w);
    return 0;
}
