// GPI arcs and areas: shapes such as the sun and moon marks that
// must stay round and smooth at any size and device pixel ratio, so they are
// filled as paths with antialiasing rather than plotted pixel by pixel.
#include <algorithm>
#include <cmath>

#include "platform/gpi/GpiPresSpace.h"
#include "platform/PmError.h"

namespace pmwin {
namespace {

constexpr double kPi = 3.14159265358979323846;

double fixedToDouble(FIXED fx) { return static_cast<double>(fx) / 65536.0; }

// The point at angle a (degrees) of the arc parameters' ellipse around c,
// scaled by m, in PM coordinates.
QPointF ellipsePoint(const ARCPARAMS& ap, const POINTL& c, double m, double a)
{
    const double x = std::cos(a * kPi / 180.0), y = std::sin(a * kPi / 180.0);
    return {c.x + m * (ap.lP * x + ap.lR * y), c.y + m * (ap.lS * x + ap.lQ * y)};
}

// Enough segments that no chord strays a visible fraction of a pixel from
// the curve, even on a display that doubles every pixel.
int arcSegments(const ARCPARAMS& ap, double m, double sweepDeg)
{
    const double radius = std::abs(m) * std::max({std::abs(ap.lP), std::abs(ap.lQ), std::abs(ap.lR), std::abs(ap.lS)});
    const int perCircle = std::clamp(int(radius * 8), 24, 720);
    return std::max(2, int(std::ceil(perCircle * std::abs(sweepDeg) / 360.0)));
}

// Adds the arc to path, joined to where it stands by a line.
void addArc(PresSpace* ps, QPainterPath& path, const POINTL& c, double m, double a0, double sweep)
{
    const int n = arcSegments(ps->arcParams, m, sweep);
    for (int i = 0; i <= n; ++i) {
        const QPointF p = ellipsePoint(ps->arcParams, c, m, a0 + sweep * i / n);
        path.lineTo(toQtF(ps, p.x(), p.y()));
    }
}

// Fills and/or outlines the path in the current colour, antialiased; the
// outline one PM pixel wide.
void drawShape(PresSpace* ps, const QPainterPath& path, bool fill, bool outline)
{
    QColor c;
    if (!ps->painter || !resolveColor(ps, ps->color, c)) return;
    QPainter& p = *ps->painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (fill) p.fillPath(path, c);
    if (outline) p.strokePath(path, QPen(c, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.restore();
}

}  // namespace
}  // namespace pmwin

using namespace pmwin;

BOOL GpiSetArcParams(HPS hps, const ARCPARAMS* parcpArcParams)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !parcpArcParams) return FALSE;
    ps->arcParams = *parcpArcParams;
    return TRUE;
}

BOOL GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !parcpArcParams) return FALSE;
    *parcpArcParams = ps->arcParams;
    return TRUE;
}

LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL || fxMultiplier < 0) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ERROR;
    }
    const double m = fixedToDouble(fxMultiplier);
    const QPointF start = ellipsePoint(ps->arcParams, ps->position, m, 0);
    QPainterPath path;
    path.moveTo(toQtF(ps, start.x(), start.y()));
    addArc(ps, path, ps->position, m, 0, 360);
    path.closeSubpath();
    if (ps->inArea)
        ps->area.addPath(path);
    else
        drawShape(ps, path, lControl & DRO_FILL, lControl & DRO_OUTLINE);
    return GPI_OK;
}

LONG GpiPartialArc(HPS hps, const POINTL* pptlCenter, FIXED fxMultiplier, FIXED fxStartAngle, FIXED fxSweepAngle)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !pptlCenter || fxMultiplier < 0) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ERROR;
    }
    const double m = fixedToDouble(fxMultiplier);
    const double a0 = fixedToDouble(fxStartAngle), sweep = fixedToDouble(fxSweepAngle);
    QPainterPath line;
    QPainterPath& path = ps->inArea ? ps->area : line;
    if (!ps->inArea || path.elementCount() == 0) path.moveTo(toQtF(ps, ps->position.x, ps->position.y));
    addArc(ps, path, *pptlCenter, m, a0, sweep);
    if (!ps->inArea) drawShape(ps, line, false, true);
    const QPointF end = ellipsePoint(ps->arcParams, *pptlCenter, m, a0 + sweep);
    ps->position = {LONG(std::lround(end.x())), LONG(std::lround(end.y()))};
    return GPI_OK;
}

BOOL GpiBeginArea(HPS hps, ULONG flOptions)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || ps->inArea) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    ps->inArea = true;
    ps->areaOptions = flOptions;
    ps->area = QPainterPath();
    ps->area.setFillRule((flOptions & BA_WINDING) ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

LONG GpiEndArea(HPS hps)
{
    PresSpace* ps = findPresSpace(hps);
    if (!ps || !ps->inArea) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return GPI_ERROR;
    }
    ps->inArea = false;
    QPainterPath path = std::move(ps->area);
    ps->area = QPainterPath();
    path.closeSubpath();
    drawShape(ps, path, true, ps->areaOptions & BA_BOUNDARY);
    return GPI_OK;
}
