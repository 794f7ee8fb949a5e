#include "timefmt/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>

const BYTE abGlyphBits[384] = {
    // abSunrise16, rows top to bottom
    0x00, 0x00,  0x00, 0x00,  0x02, 0x00,  0x02, 0x00,  0x42, 0x10,  0x2F, 0xA0,  0x1F, 0xC0,  0x3F, 0xE0,
    0x3F, 0xE0,  0xFF, 0xF8,  0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0x00, 0x00,
    // abSunset16, rows top to bottom
    0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0xFF, 0xF8,  0x3F, 0xE0,  0x3F, 0xE0,
    0x1F, 0xC0,  0x2F, 0xA0,  0x42, 0x10,  0x02, 0x00,  0x02, 0x00,  0x00, 0x00,  0x00, 0x00,  0x00, 0x00,
    // abSun16, rows top to bottom
    0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0x01, 0x00,  0x01, 0x00,  0x13, 0x90,  0x0F, 0xE0,  0x0F, 0xE0,
    0x7F, 0xFC,  0x0F, 0xE0,  0x0F, 0xE0,  0x13, 0x90,  0x01, 0x00,  0x01, 0x00,  0x00, 0x00,  0x00, 0x00,
    // abSun32, rows top to bottom
    0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,  0x00, 0x01, 0x00, 0x00,  0x00, 0x01, 0x00, 0x00,  0x00, 0x01, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00,  0x02, 0x01, 0x00, 0x80,  0x01, 0x07, 0xC1, 0x00,  0x00, 0x9F, 0xF2, 0x00,
    0x00, 0x3F, 0xF8, 0x00,  0x00, 0x7F, 0xFC, 0x00,  0x00, 0xFF, 0xFE, 0x00,  0x00, 0xFF, 0xFE, 0x00,
    0x01, 0xFF, 0xFF, 0x00,  0x01, 0xFF, 0xFF, 0x00,  0x3F, 0xFF, 0xFF, 0xF8,  0x01, 0xFF, 0xFF, 0x00,
    0x01, 0xFF, 0xFF, 0x00,  0x00, 0xFF, 0xFE, 0x00,  0x00, 0xFF, 0xFE, 0x00,  0x00, 0x7F, 0xFC, 0x00,
    0x00, 0x3F, 0xF8, 0x00,  0x00, 0x9F, 0xF2, 0x00,  0x01, 0x07, 0xC1, 0x00,  0x02, 0x01, 0x00, 0x80,
    0x00, 0x01, 0x00, 0x00,  0x00, 0x01, 0x00, 0x00,  0x00, 0x01, 0x00, 0x00,  0x00, 0x01, 0x00, 0x00,
    // abMoon16, rows top to bottom
    0x00, 0x00,  0x00, 0x00,  0x00, 0x00,  0x03, 0x80,  0x20, 0xE0,  0x00, 0xF0,  0x00, 0x70,  0x00, 0x78,
    0x00, 0x78,  0x00, 0xF8,  0x31, 0xF0,  0x1F, 0xF0,  0x0F, 0xE0,  0x03, 0x80,  0x00, 0x00,  0x00, 0x00,
    // abMoon32, rows top to bottom
    0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x40,  0x00, 0x0F, 0x80, 0x00,  0x02, 0x03, 0xF0, 0x00,
    0x05, 0x01, 0xFC, 0x00,  0x02, 0x00, 0xFE, 0x00,  0x00, 0x00, 0x7F, 0x00,  0x00, 0x00, 0x3F, 0x00,
    0x00, 0x00, 0x3F, 0x80,  0x00, 0x00, 0x1F, 0x80,  0x00, 0x00, 0x1F, 0xC0,  0x00, 0x00, 0x1F, 0xC0,
    0x00, 0x00, 0x1F, 0xC0,  0x00, 0x00, 0x1F, 0xC0,  0x00, 0x00, 0x3F, 0xC0,  0x08, 0x00, 0x3F, 0xC0,
    0x0C, 0x00, 0x7F, 0x80,  0x07, 0x01, 0xFF, 0x80,  0x07, 0xFF, 0xFF, 0x00,  0x03, 0xFF, 0xFF, 0x00,
    0x01, 0xFF, 0xFE, 0x00,  0x00, 0xFF, 0xFC, 0x00,  0x00, 0x3F, 0xF0, 0x00,  0x00, 0x0F, 0xC0, 0x10,
    0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,  0x00, 0x00, 0x00, 0x00,
};

namespace {

void DrawBitmap(HPS hps, const BYTE* pbBits, LONG cxy)
{
    const SIZEL size = {cxy, cxy};
    GpiImage(hps, 0, &size, cxy * cxy / 8, pbBits);
}

// The colour as RGB, so that an index (a system colour by default) is shaded
// too; negative when it has no RGB value.
LONG RgbOf(LONG lColor)
{
    return lColor >= 0 ? lColor : WinQuerySysColor(HWND_DESKTOP, lColor, 0);
}

void WithShade(HPS hps, LONG lMask, const std::function<void()>& draw)
{
    const LONG lColor = GpiQueryColor(hps);
    const LONG lRgb = RgbOf(lColor);
    // Without an RGB value the glyph takes the colour unshaded.
    GpiSetColor(hps, lRgb >= 0 ? (lRgb & lMask) : lColor);
    draw();
    GpiSetColor(hps, lColor);
}

void DrawShaded(HPS hps, const BYTE* pbBits, LONG cxy, LONG lMask)
{
    WithShade(hps, lMask, [&] { DrawBitmap(hps, pbBits, cxy); });
}

// The shapes are laid out around a centre pixel in fractions of a pixel:
// arcs around it whose radii and angles carry the fractions, since points
// are whole pixels.
constexpr double kPi = 3.14159265358979323846;
constexpr LONG kUnit = 256;  // arc parameters of a circle of radius 256, scaled down by the multiplier

FIXED ToFixed(double v) { return static_cast<FIXED>(std::lround(v * 65536.0)); }

// The mark's centre pixel: the middle of an odd size, just above and left of
// it for an even one.
POINTL CentreOf(const POINTL& topLeft, LONG cxy)
{
    return {topLeft.x + (cxy - 1) / 2, topLeft.y - (cxy - 1) / 2};
}

void SetCircle(HPS hps, LONG lP = kUnit)
{
    const ARCPARAMS arc = {lP, kUnit, 0, 0};
    GpiSetArcParams(hps, &arc);
}

// Inside an area: a boundary line to the point (dx, dy) pixels from the centre.
void LineToOffset(HPS hps, const POINTL& c, double dx, double dy)
{
    SetCircle(hps);
    const double r = std::hypot(dx, dy), a = std::atan2(dy, dx) * 180.0 / kPi;
    GpiPartialArc(hps, &c, ToFixed(r / kUnit), ToFixed(a), 0);
}

// Inside an area: the arc of the circle of radius r around c from a0 through sweep degrees.
void ArcAround(HPS hps, const POINTL& c, double r, double a0, double sweep, LONG lP = kUnit)
{
    SetCircle(hps, lP);
    GpiPartialArc(hps, &c, ToFixed(r / kUnit), ToFixed(a0), ToFixed(sweep));
}

void FillDisc(HPS hps, const POINTL& c, double r, LONG lControl)
{
    SetCircle(hps);
    GpiMove(hps, &c);
    GpiFullArc(hps, lControl, ToFixed(r / kUnit));
}

// Inside an area: a ray from radius r0 to r1 at angle a (degrees), w pixels
// wide. Each figure starts at the centre, points being whole pixels; the
// line out to the ray and back adds nothing to the area.
void AddRay(HPS hps, const POINTL& c, double a, double r0, double r1, double w)
{
    const double ux = std::cos(a * kPi / 180.0), uy = std::sin(a * kPi / 180.0);
    const double nx = -uy * w / 2, ny = ux * w / 2;
    GpiMove(hps, &c);
    LineToOffset(hps, c, r0 * ux + nx, r0 * uy + ny);
    LineToOffset(hps, c, r1 * ux + nx, r1 * uy + ny);
    LineToOffset(hps, c, r1 * ux - nx, r1 * uy - ny);
    LineToOffset(hps, c, r0 * ux - nx, r0 * uy - ny);
    LineToOffset(hps, c, r0 * ux + nx, r0 * uy + ny);
}

// A four-pointed star around (dx, dy) from the centre, its points a from its middle.
void FillStar(HPS hps, const POINTL& c, double dx, double dy, double a)
{
    const double waist = a * 0.3;
    GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE);
    GpiMove(hps, &c);
    const double pts[8][2] = {{a, 0},  {waist, waist},   {0, a},  {-waist, waist},
                              {-a, 0}, {-waist, -waist}, {0, -a}, {waist, -waist}};
    for (const auto& p : pts) LineToOffset(hps, c, dx + p[0], dy + p[1]);
    LineToOffset(hps, c, dx + pts[0][0], dy + pts[0][1]);
    GpiEndArea(hps);
}

// From the centre pixel's middle to the nearest edge of the mark's box: what
// the shapes are measured in, so that they stay inside it at even sizes too.
double ReachOf(LONG cxy) { return (cxy - 1) / 2 + 0.5; }

// The sun of the bitmaps: a disc of half the reach and eight rays out to
// nearly the edge, a pixel apart from it at 16 pixels.
void SunShape(HPS hps, const POINTL& c, LONG cxy)
{
    const double reach = ReachOf(cxy);
    FillDisc(hps, c, 0.53 * reach, DRO_FILL);
    // Whole pixels wide, that straight rays stay sharp on a plain display.
    const double w = std::max(1.0, std::round(cxy / 18.0));
    GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE);
    for (int k = 0; k < 8; ++k) AddRay(hps, c, 45.0 * k, 0.66 * reach, 0.96 * reach - w / 2, w);
    GpiEndArea(hps);
}

// The moon of the bitmaps, its disc nearly three quarters of the reach, with
// its star in the top corner away from the lit limb.
void MoonShape(HPS hps, const POINTL& c, LONG cxy, const MOONPHASE& phase, BOOL fSouth)
{
    const double reach = ReachOf(cxy), r = 0.725 * reach;
    const double side = (IsWaxing(phase) != !fSouth) ? -1.0 : 1.0;  // +1: the right limb is lit
    const double lit = std::clamp(phase.illuminated, 0.0, 1.0);
    if (lit > 0.0) {
        GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE);
        GpiMove(hps, &c);
        // The lit limb from the bottom to the top, then back along the
        // terminator: half an ellipse that crosses the middle row where the
        // lit part's width is the lit fraction of the diameter.
        ArcAround(hps, c, r, -90.0, 180.0, static_cast<LONG>(side * kUnit));
        ArcAround(hps, c, r, 90.0, -180.0, static_cast<LONG>(std::lround(side * kUnit * (1.0 - 2.0 * lit))));
        GpiEndArea(hps);
    }
    FillDisc(hps, c, r - 0.5, DRO_OUTLINE);
    const double arm = std::max(1.5, 0.2 * reach);
    const double off = std::min(0.74 * reach, reach - arm - 0.1);
    FillStar(hps, c, -side * off, off, arm);
}

// The half sun of the sun-time bitmaps in 16ths of the size: its centre 6.5
// across and 9 down (the sunrise) or 5 down (the sunset), a disc of 4.5 and
// rays out to 7.5 upwards (dir 1) or downwards (dir -1), on a horizon 13 wide.
void HalfSunShape(HPS hps, const POINTL& topLeft, LONG cxy, int rowsDown, double dir)
{
    const double k = cxy / 16.0, w = std::max(1.0, std::round(k));
    const POINTL c = {topLeft.x + LONG(std::lround(6.5 * k - 0.5)), topLeft.y - LONG(std::lround(rowsDown * k))};
    // The centre is a whole pixel; the horizon keeps to the mark's width.
    const double xFromLeft = c.x - topLeft.x + 0.5;
    const double halfHorizon = std::min({6.5 * k, xFromLeft, std::floor(13 * k) + 1 - xFromLeft});
    GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE);
    GpiMove(hps, &c);
    ArcAround(hps, c, 4.5 * k, 0.0, 180.0 * dir);
    GpiEndArea(hps);
    GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE);
    AddRay(hps, c, 90.0 * dir, 5.0 * k, 7.5 * k, w);
    AddRay(hps, c, 45.0 * dir, 5.2 * k, 7.4 * k, w);
    AddRay(hps, c, 135.0 * dir, 5.2 * k, 7.4 * k, w);
    AddRay(hps, c, 0.0, -halfHorizon, halfHorizon, w);
    GpiEndArea(hps);
}

// Runs draw with the current position as the mark's top-left; the position
// and the arc parameters are as they were afterwards.
void DrawShapeAt(HPS hps, LONG cxy, const std::function<void(const POINTL&)>& draw)
{
    POINTL ptl;
    ARCPARAMS arc;
    if (cxy <= 0 || !GpiQueryCurrentPosition(hps, &ptl) || !GpiQueryArcParams(hps, &arc)) return;
    draw(ptl);
    GpiSetArcParams(hps, &arc);
    GpiMove(hps, &ptl);
}

}  // namespace

void DrawSunriseGlyph(HPS hps)
{
    DrawBitmap(hps, abSunrise16, 16);
}

void DrawSunsetGlyph(HPS hps)
{
    DrawBitmap(hps, abSunset16, 16);
}

void DrawSunSmall(HPS hps)
{
    DrawShaded(hps, abSun16, 16, GLYPH_SHADE_SMALL);
}

void DrawSunLarge(HPS hps)
{
    DrawShaded(hps, abSun32, 32, GLYPH_SHADE_LARGE);
}

void DrawMoonSmall(HPS hps)
{
    DrawShaded(hps, abMoon16, 16, GLYPH_SHADE_SMALL);
}

void DrawMoonLarge(HPS hps)
{
    DrawShaded(hps, abMoon32, 32, GLYPH_SHADE_LARGE);
}

void DrawSunShape(HPS hps, LONG lCxy, LONG lShade)
{
    DrawShapeAt(hps, lCxy, [&](const POINTL& ptl) {
        WithShade(hps, lShade, [&] { SunShape(hps, CentreOf(ptl, lCxy), lCxy); });
    });
}

void DrawMoonShape(HPS hps, LONG lCxy, LONG lShade, const MOONPHASE& phase, BOOL fSouth)
{
    DrawShapeAt(hps, lCxy, [&](const POINTL& ptl) {
        WithShade(hps, lShade, [&] { MoonShape(hps, CentreOf(ptl, lCxy), lCxy, phase, fSouth); });
    });
}

void DrawSunriseShape(HPS hps, LONG lCxy)
{
    DrawShapeAt(hps, lCxy, [&](const POINTL& ptl) { HalfSunShape(hps, ptl, lCxy, 9, 1.0); });
}

void DrawSunsetShape(HPS hps, LONG lCxy)
{
    DrawShapeAt(hps, lCxy, [&](const POINTL& ptl) { HalfSunShape(hps, ptl, lCxy, 5, -1.0); });
}
