// GPI colours, lines, boxes and clipping. Lines and outlines are plotted
// pixel by pixel from PM coordinates so that they land exactly where PM puts
// them: both end points included, one pixel wide, no antialiasing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/gpi/GpiPresSpace.h"
#include "platform/PmError.h"

namespace pmwin {
namespace {

// On/off pixels of each line type, repeated along the line.
std::string_view linePattern(LONG lineType)
{
    switch (lineType) {
    case LINETYPE_DOT: return "10";
    case LINETYPE_SHORTDASH: return "11110000";
    case LINETYPE_DASHDOT: return "11111111001100";
    case LINETYPE_DOUBLEDOT: return "101000";
    case LINETYPE_LONGDASH: return "111111111111000000";
    case LINETYPE_DASHDOUBLEDOT: return "1111111100110011000";
    case LINETYPE_INVISIBLE: return "0";
    }
    return "1";
}

using Points = std::vector<POINTL>;

// Bresenham from a to b, both included; without b when open is set.
void appendLine(Points& pts, POINTL a, POINTL b, bool open = false)
{
    LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    for (;;) {
        if (a.x == b.x && a.y == b.y) {
            if (!open) pts.push_back(a);
            return;
        }
        pts.push_back(a);
        LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

// A quarter ellipse around (cx, cy) with radii rx, ry from angle a0 to a1
// (radians, counter-clockwise), as connected pixels.
void appendArc(Points& pts, double cx, double cy, double rx, double ry, double a0, double a1)
{
    int steps = std::max(4, int((rx + ry) * 2));
    for (int i = 0; i <= steps; ++i) {
        double a = a0 + (a1 - a0) * i / steps;
        POINTL p = {LONG(std::lround(cx + rx * std::cos(a))), LONG(std::lround(cy + ry * std::sin(a)))};
        if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y) pts.push_back(p);
    }
}

void plot(PresSpace* ps, const Points& pts)
{
    QColor c;
    if (!ps->painter || !resolveColor(ps, ps->color, c)) return;
    std::string_view pattern = linePattern(ps->lineType);
    for (const POINTL& p : pts) {
        bool on = pattern[ps->patternPhase % pattern.size()] == '1';
        ++ps->patternPhase;
        if (on) ps->painter->fillRect(QRect(toQt(ps, p.x, p.y), QSize(1, 1)), c);
    }
}

// A solid horizontal or vertical line as one rectangle.
bool plotStraight(PresSpace* ps, POINTL a, POINTL b)
{
    if (linePattern(ps->lineType) != "1" || (a.x != b.x && a.y != b.y)) return false;
    QColor c;
    if (ps->painter && resolveColor(ps, ps->color, c)) {
        RECTL r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
        ps->painter->fillRect(toQt(ps, r), c);
    }
    return true;
}

Points boxOutline(LONG xl, LONG yb, LONG xr, LONG yt, LONG rx, LONG ry)
{
    Points pts;
    if (rx <= 0 || ry <= 0) {
        appendLine(pts, {xl, yb}, {xr, yb}, true);
        appendLine(pts, {xr, yb}, {xr, yt}, true);
        appendLine(pts, {xr, yt}, {xl, yt}, true);
        appendLine(pts, {xl, yt}, {xl, yb}, true);
        if (pts.empty()) pts.push_back({xl, yb});
        return pts;
    }
    const double pi = 3.14159265358979323846;
    appendLine(pts, {xl + rx, yb}, {xr - rx, yb}, true);
    appendArc(pts, xr - rx, yb + ry, rx, ry, -pi / 2, 0);
    appendLine(pts, {xr, yb + ry}, {xr, yt - ry}, true);
    appendArc(pts, xr - rx, yt - ry, rx, ry, 0, pi / 2);
    appendLine(pts, {xr - rx, yt}, {xl + rx, yt}, true);
    appendArc(pts, xl + rx, yt - ry, rx, ry, pi / 2, pi);
    appendLine(pts, {xl, yt - ry}, {xl, yb + ry}, true);
    appendArc(pts, xl + rx, yb + ry, rx, ry, pi, 3 * pi / 2);
    // Arcs and lines meet in the same pixel; plot it once.
    Points unique;
    for (const POINTL& p : pts)
        if (unique.empty() || unique.back().x != p.x || unique.back().y != p.y) unique.push_back(p);
    return unique;
}

void fillBox(PresSpace* ps, LONG xl, LONG yb, LONG xr, LONG yt, LONG rx, LONG ry)
{
    QColor c;
    if (!ps->painter || !resolveColor(ps, ps->color, c)) return;
    for (LONG y = yb; y <= yt; ++y) {
        LONG inset = 0;
        if (rx > 0 && ry > 0) {
            double dy = 0;
            if (y < yb + ry) dy = (yb + ry) - y;
            if (y > yt - ry) dy = y - (yt - ry);
            double t = std::min(1.0, dy / ry);
            inset = LONG(std::lround(rx - rx * std::sqrt(1.0 - t * t)));
        }
        RECTL row = {xl + inset, y, xr - inset + 1, y + 1};
        if (row.xRight > row.xLeft) ps->painter->fillRect(toQt(ps, row), c);
    }
}

LONG clipResult(const QRegion& r)
{
    if (r.isEmpty()) return RGN_NULL;
    return r.rectCount() == 1 ? RGN_RECT : RGN_COMPLEX;
}

}  // namespace
}  // namespace pmwin

using namespace pmwin;

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps) return FALSE;
    if (flOptions & LCOL_RESET) {
        ps->logColors.clear();
        ps->rgbMode = false;
    }
    switch (lFormat) {
    case LCOLF_RGB:
        ps->rgbMode = true;
        return TRUE;
    case LCOLF_DEFAULT:
        return TRUE;
    case LCOLF_CONSECRGB:
        if (lCount > 0 && !alTable) return FALSE;
        ps->rgbMode = false;
        for (LONG i = 0; i < lCount; ++i) ps->logColors[lStart + i] = alTable[i] & 0x00FFFFFF;
        return TRUE;
    case LCOLF_INDRGB:
        if (lCount > 0 && !alTable) return FALSE;
        ps->rgbMode = false;
        for (LONG i = 0; i + 1 < lCount; i += 2) ps->logColors[alTable[i]] = alTable[i + 1] & 0x00FFFFFF;
        return TRUE;
    }
    setLastError(PMERR_INVALID_PARAMETERS);
    return FALSE;
}

BOOL GpiSetColor(HPS hps, LONG lColor)
{
    PresSpace* ps = findPresSpace(hps);
    QColor c;
    if (!ps || !resolveColor(ps, lColor, c)) return FALSE;
    ps->color = lColor;
    return TRUE;
}

LONG GpiQueryColor(HPS hps)
{
    PresSpace* ps = findPresSpace(hps);
    return ps ? ps->color : CLR_ERROR;
}

BOOL GpiSetLineType(HPS hps, LONG lLineType)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || lLineType < LINETYPE_DEFAULT || lLineType > LINETYPE_INVISIBLE) return FALSE;
    ps->lineType = lLineType;
    ps->patternPhase = 0;
    return TRUE;
}

LONG GpiQueryLineType(HPS hps)
{
    PresSpace* ps = findPresSpace(hps);
    return ps ? ps->lineType : GPI_ERROR;
}

BOOL GpiMove(HPS hps, const POINTL* pptlPoint)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pptlPoint) return FALSE;
    ps->position = *pptlPoint;
    if (ps->inArea) ps->area.moveTo(toQtF(ps, pptlPoint->x, pptlPoint->y));
    return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pptlPoint) return FALSE;
    *pptlPoint = ps->position;
    return TRUE;
}

LONG GpiLine(HPS hps, const POINTL* pptlEndPoint)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pptlEndPoint) return GPI_ERROR;
    POINTL from = ps->position, to = *pptlEndPoint;
    if (ps->inArea) {
        ps->area.lineTo(toQtF(ps, to.x, to.y));
    } else if (!plotStraight(ps, from, to)) {
        Points pts;
        appendLine(pts, from, to);
        plot(ps, pts);
    }
    ps->position = to;
    return GPI_OK;
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG lHRound, LONG lVRound)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pptlPoint || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL) return GPI_ERROR;
    LONG xl = std::min(ps->position.x, pptlPoint->x), xr = std::max(ps->position.x, pptlPoint->x);
    LONG yb = std::min(ps->position.y, pptlPoint->y), yt = std::max(ps->position.y, pptlPoint->y);
    // The rounding values are the full axes of the corner ellipse.
    LONG rx = std::min(std::max<LONG>(lHRound, 0) / 2, (xr - xl) / 2);
    LONG ry = std::min(std::max<LONG>(lVRound, 0) / 2, (yt - yb) / 2);
    if (rx <= 0 || ry <= 0) rx = ry = 0;
    if (lControl & DRO_FILL) fillBox(ps, xl, yb, xr, yt, rx, ry);
    if (lControl & DRO_OUTLINE) plot(ps, boxOutline(xl, yb, xr, yt, rx, ry));
    return GPI_OK;
}

LONG GpiExcludeClipRectangle(HPS hps, const RECTL* prclRectangle)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !prclRectangle) return RGN_ERROR;
    if (prclRectangle->xRight > prclRectangle->xLeft && prclRectangle->yTop > prclRectangle->yBottom)
        ps->clip -= QRegion(toQt(ps, *prclRectangle));
    applyClip(ps);
    return clipResult(ps->clip);
}

LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prclRectangle)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !prclRectangle) return RGN_ERROR;
    QRect r = prclRectangle->xRight > prclRectangle->xLeft && prclRectangle->yTop > prclRectangle->yBottom
                  ? toQt(ps, *prclRectangle)
                  : QRect();
    ps->clip &= QRegion(r);
    applyClip(ps);
    return clipResult(ps->clip);
}

LONG GpiRectVisible(HPS hps, const RECTL* prclRectangle)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !prclRectangle) return RVIS_ERROR;
    if (prclRectangle->xRight <= prclRectangle->xLeft || prclRectangle->yTop <= prclRectangle->yBottom)
        return RVIS_INVISIBLE;
    const QRegion r(toQt(ps, *prclRectangle));
    const QRegion seen = ps->clip & r;
    if (seen.isEmpty()) return RVIS_INVISIBLE;
    return seen == r ? RVIS_VISIBLE : RVIS_PARTIAL;
}
