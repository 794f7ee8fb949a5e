#include "app/PrintClocks.h"

#include <ctime>

#include "app/ClockCollection.h"
#include "app/OffscreenWindow.h"
#include "panel/DisplayPanel.h"

namespace {

void PrintLine(std::FILE* out, USHORT index, const PANELTEXTS& t)
{
    std::fprintf(out, "%u\t%s\t%s\t%s\t%s\t%s\t%s\n", index + 1u, t.pszDesc, t.pszTime, t.pszDate, t.pszSunrise,
                 t.pszSunset, t.fCoords ? (t.fDay ? "day" : "night") : "");
}

}  // namespace

int PrintClocks(std::optional<int64_t> at, std::FILE* out)
{
    OffscreenWindow w;
    if (!OpenOffscreenWindow(&w)) return 1;
    const AppData* pApp = w.pApp;
    TickClocks(pApp, static_cast<ULONG>(at ? *at : std::time(nullptr)));
    for (USHORT i = 0; i < pApp->count; ++i) {
        PANELTEXTS texts;
        if (pApp->panels[i] && QueryPanelTexts(pApp->panels[i], &texts)) PrintLine(out, i, texts);
    }
    CloseOffscreenWindow(&w);
    return 0;
}
