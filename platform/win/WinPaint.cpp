// Painting: paint events, presentation spaces, invalidation, WinFillRect and
// WinDrawPointer.
#include <QIcon>
#include <QWidget>

#include <algorithm>

#include "platform/gpi/GpiPresSpace.h"
#include "platform/win/WinCore.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

struct PaintContext {
    HWND hwnd;
    QPointer<QWidget> widget;
    QRegion region;
    HPS hps = NULLHANDLE;
};

std::vector<PaintContext>& paintStack()
{
    static std::vector<PaintContext> s;
    return s;
}

PresSpace* newScratchPresSpace(Window* w)
{
    PresSpace* ps = newPresSpace(w->hwnd, w->cx, w->cy);
    ps->scratch = std::make_unique<QImage>(std::max<LONG>(ps->width, 1), std::max<LONG>(ps->height, 1),
                                           QImage::Format_ARGB32_Premultiplied);
    ps->scratch->fill(Qt::transparent);
    ps->painter = std::make_unique<QPainter>(ps->scratch.get());
    ps->clip = QRegion(0, 0, ps->width, ps->height);
    applyClip(ps);
    return ps;
}

RECTL toPm(const QRect& r, LONG height)
{
    return RECTL{r.left(), height - (r.top() + r.height()), r.left() + r.width(), height - r.top()};
}

}  // namespace

void beginPaintEvent(Window* w, QWidget* widget, const QRegion& region)
{
    w->pendingPaint -= region;
    paintStack().push_back(PaintContext{w->hwnd, widget, region});
}

void endPaintEvent(HWND hwnd)
{
    auto& stack = paintStack();
    if (stack.empty() || stack.back().hwnd != hwnd) return;
    if (stack.back().hps) freePresSpace(stack.back().hps);
    stack.pop_back();
}

void releaseAllPresSpaces()
{
    paintStack().clear();
    freeAllPresSpaces();
}

}  // namespace pmwin

using namespace pmwin;

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint)
{
    Window* w = findWindow(hwnd);
    if (!w) return NULLHANDLE;
    auto& stack = paintStack();
    bool inPaintEvent = !stack.empty() && stack.back().hwnd == hwnd && !stack.back().hps && stack.back().widget;
    if (!inPaintEvent) {
        // Someone sent WM_PAINT: the drawing goes to a scratch image.
        PresSpace* ps = newScratchPresSpace(w);
        if (prclPaint) *prclPaint = RECTL{0, 0, ps->width, ps->height};
        return ps->hps;
    }
    PaintContext& ctx = stack.back();
    PresSpace* ps = newPresSpace(w->hwnd, w->cx, w->cy);
    ps->onWidget = true;
    ps->painter = std::make_unique<QPainter>(ctx.widget.data());
    ps->clip = ctx.region;
    applyClip(ps);
    ctx.hps = ps->hps;
    if (prclPaint) *prclPaint = toPm(ctx.region.boundingRect(), ps->height);
    return ps->hps;
}

BOOL WinEndPaint(HPS hps)
{
    if (!findPresSpace(hps)) return FALSE;
    for (PaintContext& ctx : paintStack())
        if (ctx.hps == hps) ctx.hps = NULLHANDLE;
    freePresSpace(hps);
    return TRUE;
}

HPS WinGetPS(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w ? newScratchPresSpace(w)->hps : NULLHANDLE;
}

BOOL WinReleasePS(HPS hps)
{
    if (!findPresSpace(hps)) return FALSE;
    freePresSpace(hps);
    return TRUE;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL)
{
    if (hwnd == HWND_DESKTOP) return TRUE;
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    RECTL r = prcl ? *prcl : RECTL{0, 0, w->cx, w->cy};
    // Nobody may ever take the record: a running program keeps only the latest.
    constexpr size_t maxRecorded = 1024;
    if (w->invalidated.size() >= maxRecorded) w->invalidated.erase(w->invalidated.begin());
    w->invalidated.push_back(r);
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return TRUE;
    QRect q(r.xLeft, w->cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
    w->pendingPaint += q;
    if (w->widget) w->widget->update(q);
    return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    QRegion region = w->pendingPaint;
    if (w->widget && w->widget->isVisible() && !region.isEmpty()) w->widget->repaint(region);
    if (!(w = findWindow(hwnd, false))) return TRUE;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) WinUpdateWindow(k);
    return TRUE;
}

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor)
{
    PresSpace* ps = findPresSpace(hps);
    QColor c;
    if (!ps || !prcl || !resolveColor(ps, lColor, c)) return FALSE;
    if (ps->painter) ps->painter->fillRect(toQt(ps, *prcl), c);
    return TRUE;
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs)
{
    PresSpace* ps = findPresSpace(hps);
    QIcon icon = iconOf(hptr);
    if (!ps || icon.isNull()) return FALSE;
    int size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    if (fs & DP_MINI) size /= 2;
    QPixmap pm = icon.pixmap(QSize(size, size));
    if (!ps->painter) return TRUE;
    QPainter& p = *ps->painter;
    p.save();
    if (fs & DP_HALFTONED) p.setOpacity(0.5);
    p.drawPixmap(QRect(x, ps->height - y - size, size, size), pm);
    p.restore();
    return TRUE;
}

ULONG WinTakeInvalidatedRects(HWND hwnd, PRECTL prcl, ULONG cMax)
{
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    std::vector<RECTL> taken;
    taken.swap(w->invalidated);
    for (ULONG i = 0; prcl && i < cMax && i < taken.size(); ++i) prcl[i] = taken[i];
    return static_cast<ULONG>(taken.size());
}
