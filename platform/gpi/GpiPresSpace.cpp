// The presentation spaces that exist and what every GPI call reads of one:
// its colours and the flip from PM's bottom-left origin to the target's.
#include "platform/gpi/GpiPresSpace.h"

#include <algorithm>

#include "platform/gpi/GpiColor.h"

namespace pmwin {
namespace {

struct PresSpaces {
    std::map<HPS, std::unique_ptr<PresSpace>> live;
    HPS next = 0x00300001;
};

PresSpaces& spaces()
{
    static PresSpaces s;
    return s;
}

}  // namespace

PresSpace* newPresSpace(HWND hwnd, LONG cx, LONG cy)
{
    auto ps = std::make_unique<PresSpace>();
    ps->hps = spaces().next++;
    ps->hwnd = hwnd;
    ps->width = std::max<LONG>(cx, 0);
    ps->height = std::max<LONG>(cy, 0);
    PresSpace* raw = ps.get();
    spaces().live[raw->hps] = std::move(ps);
    return raw;
}

void freePresSpace(HPS hps)
{
    auto it = spaces().live.find(hps);
    if (it == spaces().live.end()) return;
    if (it->second->painter && it->second->painter->isActive()) it->second->painter->end();
    spaces().live.erase(it);
}

void freeAllPresSpaces() { spaces().live.clear(); }

PresSpace* findPresSpace(HPS hps)
{
    auto it = spaces().live.find(hps);
    return it == spaces().live.end() ? nullptr : it->second.get();
}

QPoint toQt(const PresSpace* ps, LONG x, LONG y) { return QPoint(x, ps->height - 1 - y); }

QPointF toQtF(const PresSpace* ps, double x, double y) { return QPointF(x + 0.5, ps->height - y - 0.5); }

QRect toQt(const PresSpace* ps, const RECTL& rcl)
{
    return QRect(rcl.xLeft, ps->height - rcl.yTop, rcl.xRight - rcl.xLeft, rcl.yTop - rcl.yBottom);
}

void applyClip(PresSpace* ps)
{
    if (ps->painter && ps->painter->isActive()) ps->painter->setClipRegion(ps->clip);
}

bool resolveColor(const PresSpace* ps, LONG color, QColor& out)
{
    LONG rgb;
    if (color < 0 || !ps->rgbMode) {
        auto it = ps->logColors.find(color);
        if (!ps->rgbMode && it != ps->logColors.end())
            rgb = it->second;
        else if (!colorIndexToRgb(color, rgb))
            return false;
    } else {
        rgb = color & 0x00FFFFFF;
    }
    out = QColor::fromRgb(static_cast<QRgb>(rgb) | 0xFF000000u);
    return true;
}

}  // namespace pmwin
