// Where the frame goes on the desktop's screens.
#include "app/WindowPlacement.h"

#include <algorithm>

#include "app/SettingsProfile.h"
#include "platform/win/pmext.h"

namespace {

// The most screens the fit looks at; a desktop seldom joins more.
constexpr ULONG kMaxScreens = 16;

// In 64 bits: a saved place may lie anywhere a signed 32-bit value reaches.
long long OverlapArea(const SWP& swp, const RECTL& rcl)
{
    long long cx = std::min<long long>(1LL * swp.x + swp.cx, rcl.xRight) - std::max<long long>(swp.x, rcl.xLeft);
    long long cy = std::min<long long>(1LL * swp.y + swp.cy, rcl.yTop) - std::max<long long>(swp.y, rcl.yBottom);
    return cx > 0 && cy > 0 ? cx * cy : 0;
}

// The area that shows most of the window; -1 when none shows any of it.
int AreaShowingMost(const SWP& swp, const RECTL* prclAreas, ULONG cAreas)
{
    int best = -1;
    long long bestOverlap = 0;
    for (ULONG i = 0; i < cAreas; ++i) {
        long long overlap = OverlapArea(swp, prclAreas[i]);
        if (overlap > bestOverlap) {
            best = static_cast<int>(i);
            bestOverlap = overlap;
        }
    }
    return best;
}

LONG ClampTo(LONG v, LONG lo, LONG hi)
{
    return std::max(lo, std::min(v, hi));
}

void CentreOnPrimaryScreen(PSWP pswp)
{
    pswp->x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - pswp->cx) / 2;
    pswp->y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - pswp->cy) / 2;
}

}  // namespace

void FitToScreens(PSWP pswp, const RECTL* prclAreas, ULONG cAreas)
{
    if (!cAreas) return;
    int shown = AreaShowingMost(*pswp, prclAreas, cAreas);
    const RECTL& area = prclAreas[shown < 0 ? 0 : shown];
    const LONG cxArea = area.xRight - area.xLeft, cyArea = area.yTop - area.yBottom;
    const bool fCut = pswp->cx > cxArea || pswp->cy > cyArea;
    pswp->cx = std::min(pswp->cx, cxArea);
    pswp->cy = std::min(pswp->cy, cyArea);
    if (shown < 0) {
        pswp->x = area.xLeft + (cxArea - pswp->cx) / 2;
        pswp->y = area.yBottom + (cyArea - pswp->cy) / 2;
    } else if (fCut) {
        // A window cut to the area fills it where it would reach beyond.
        pswp->x = ClampTo(pswp->x, area.xLeft, area.xRight - pswp->cx);
        pswp->y = ClampTo(pswp->y, area.yBottom, area.yTop - pswp->cy);
    }
}

void StartPosition(HINI hini, PSWP pswp)
{
    if (ReadWindowPosition(hini, pswp)) {
        RECTL areas[kMaxScreens];
        ULONG n = WinQueryScreenWorkAreas(areas, kMaxScreens);
        FitToScreens(pswp, areas, std::min<ULONG>(n, kMaxScreens));
        return;
    }
    pswp->cx = DEFAULT_WINDOW_CX;
    pswp->cy = DEFAULT_WINDOW_CY;
    CentreOnPrimaryScreen(pswp);
}
